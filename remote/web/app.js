// SPDX-License-Identifier: GPL-3.0-or-later
// The players' page: the cards asked for, marked as the board draws, the
// last number and its meaning, the prize in play and the prizes won. It
// holds no game of its own: every state comes from the board, whole, and a
// lost connection is made again by itself, the cards asked for again.
"use strict";

const PRIZES = {
  ambo: "ambo", terno: "terno", quaterna: "quaterna",
  cinquina: "cinquina", tombola: "tombola", tombolino: "tombolino"
};
const WITH_ARTICLE = {
  ambo: "l'ambo", terno: "il terno", quaterna: "la quaterna",
  cinquina: "la cinquina", tombola: "la tombola", tombolino: "il tombolino"
};
const KEPT = "tombola-telefono:" + location.pathname;

let socket = null;
let retryMs = 1000;
let state = null;
let cards = [];
let asked = null; // the last request for cards, made again after a reconnection
let cardSet = null; // the board's set of cards these were asked of
let previousPrize = null;

function $(id) { return document.getElementById(id); }

function saveAsked() {
  try { sessionStorage.setItem(KEPT, asked || ""); } catch (e) { /* private mode */ }
}

function send(text) {
  if (socket && socket.readyState === WebSocket.OPEN)
    socket.send(text);
}

function connect() {
  const url = (location.protocol === "https:" ? "wss://" : "ws://") + location.host + location.pathname + "ws/";
  socket = new WebSocket(url);
  socket.onopen = () => {
    retryMs = 1000;
    $("link").textContent = "Collegato al tabellone";
    $("link").classList.remove("lost");
    if (asked)
      send(asked);
  };
  socket.onmessage = (event) => {
    let message;
    try { message = JSON.parse(event.data); } catch (e) { return; }
    if (message.t === "stato") {
      state = message;
      // Another set of cards on the board (a new register): the cards shown
      // are asked for again, as that set has them.
      if (cardSet !== null && cardSet !== message.carte && asked) send(asked);
      cardSet = message.carte;
      // A verdict is of the prize it was claimed for.
      if (previousPrize !== null && previousPrize !== message.premio) showVerdict({ testo: "", valido: true });
      previousPrize = message.premio;
      drawState();
      drawCards();
    }
    else if (message.t === "cartelle") receiveCards(message);
    else if (message.t === "esito") showVerdict(message);
    else if (message.t === "errore") showProblem(message.testo);
  };
  socket.onclose = () => {
    $("link").textContent = "Collegamento perso: riprovo…";
    $("link").classList.add("lost");
    setTimeout(connect, retryMs);
    retryMs = Math.min(retryMs * 2, 5000);
  };
}

function drawState() {
  $("lastNumber").textContent = state.ultimo ? String(state.ultimo) : "–";
  $("meaning").textContent = state.smorfia || "";
  $("count").textContent = "Estratti: " + state.estratti.length + " su 90";
  if (state.finita) $("prize").textContent = "La partita è finita";
  else if (state.attesa) $("prize").textContent = "Premio! Il tabellone lo sta controllando";
  else if (state.premio) $("prize").textContent = "Si gioca per: " + WITH_ARTICLE[state.premio];
  else $("prize").textContent = "";
  const list = $("winnerList");
  list.replaceChildren();
  for (const won of state.vinti) {
    const item = document.createElement("li");
    let names = won.vincitori.join("; ");
    if (won.altri > 0) names += " e altri " + won.altri;
    item.textContent = PRIZES[won.premio] + ": " + names;
    list.appendChild(item);
  }
}

function receiveCards(message) {
  if (message.cartelle.length === 0) {
    cards = [];
    $("join").hidden = false;
    $("change").hidden = true;
    drawCards();
    showProblem("Nessuna di queste cartelle è in gioco");
    return;
  }
  cards = message.cartelle;
  $("joinProblem").textContent = message.sconosciute.length
    ? "Non in gioco: " + message.sconosciute.join(", ") : "";
  $("join").hidden = true;
  $("change").hidden = false;
  drawCards();
}

function drawCards() {
  const box = $("cards");
  box.replaceChildren();
  if (!state) return;
  const drawn = new Set(state.estratti);
  const style = state.stile;
  for (const card of cards) {
    const block = document.createElement("article");
    block.className = "card";
    block.dataset.serie = String(card.serie);
    const title = document.createElement("h2");
    const phrase = document.createElement("span");
    phrase.className = "phrase";
    phrase.textContent = style.frase;
    phrase.style.color = style.colore;
    const serial = document.createElement("span");
    serial.textContent = "Cartella " + card.serie;
    title.append(phrase, serial);
    const grid = document.createElement("div");
    grid.className = "grid";
    card.righe.forEach((row, r) => {
      for (const n of row) {
        const cell = document.createElement("div");
        cell.className = "cell";
        if (n === 0) cell.classList.add("empty");
        else {
          cell.textContent = String(n);
          cell.dataset.n = String(n);
          cell.style.color = style.righe[r];
          if (drawn.has(n)) cell.classList.add("marked");
        }
        grid.appendChild(cell);
      }
    });
    block.append(title, grid);
    if (state.premio && !state.finita) {
      const claim = document.createElement("button");
      claim.type = "button";
      claim.className = "claim";
      claim.textContent = "Ho fatto " + PRIZES[state.premio] + "!";
      const prize = state.premio;
      claim.addEventListener("click", () => send("reclamo " + card.serie + " " + prize));
      block.appendChild(claim);
    }
    box.appendChild(block);
  }
}

function showVerdict(message) {
  const verdict = $("verdict");
  verdict.textContent = message.testo;
  verdict.className = "verdict " + (message.valido ? "valid" : "invalid");
}

function showProblem(text) {
  if ($("join").hidden) showVerdict({ testo: text, valido: false });
  else $("joinProblem").textContent = text;
}

$("bySerials").addEventListener("submit", (event) => {
  event.preventDefault();
  const serials = $("serials").value.trim().split(/[\s,;]+/).filter((s) => s !== "");
  if (serials.length === 0) return;
  asked = "cartelle " + serials.join(" ");
  saveAsked();
  send(asked);
});
$("byName").addEventListener("submit", (event) => {
  event.preventDefault();
  const name = $("name").value.trim();
  if (name === "") return;
  asked = "nome " + name;
  saveAsked();
  send(asked);
});
$("change").addEventListener("click", () => {
  cards = [];
  asked = null;
  saveAsked();
  $("join").hidden = false;
  $("change").hidden = true;
  drawCards();
});

try { asked = sessionStorage.getItem(KEPT) || null; } catch (e) { asked = null; }
connect();
