#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# The phone's side of phones_e2e.sh: headless Chromium at 360 x 800 driven by
# Selenium against the board's page, the board's keys pressed with xdotool.
#   phones_browser.py ADDRESS WORK
# The first half ends by creating WORK/first-half-done (and, on failure,
# WORK/first-half-failed with the reason); the second waits for
# WORK/resumed, written once the board was killed and resumed.
import os
import re
import subprocess
import sys
import time
import urllib.parse

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

ADDRESS, WORK = sys.argv[1], sys.argv[2]
BOARD = "^Tabellone della tombola — "


def board_title():
    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", BOARD],
                            capture_output=True, text=True, check=True).stdout.split()[0]
    return window, subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                  text=True, check=True).stdout.strip()


def press(key):
    window, _ = board_title()
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "key", "--delay", "50", key], check=True)
    time.sleep(0.3)


def title_when(condition, seconds=15):
    """The board's title once it meets the condition, or as it is then."""
    deadline = time.monotonic() + seconds
    while True:
        _, title = board_title()
        if condition(title) or time.monotonic() > deadline:
            return title
        time.sleep(0.1)


def drawn_count(title):
    found = re.search(r" — Estratti: (\d+) su 90", title)
    return int(found.group(1)) if found else 0


def last_drawn(title):
    found = re.search(r" — Ultimo: (\d+) — ", title)
    return int(found.group(1)) if found else 0


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for argument in ("--headless=new", "--no-sandbox", "--disable-gpu", "--window-size=360,800",
                     "--disable-dev-shm-usage", "--no-first-run"):
        options.add_argument(argument)
    options.add_experimental_option("mobileEmulation",
                                    {"deviceMetrics": {"width": 360, "height": 800, "pixelRatio": 1.0}})
    service = Service(executable_path="/usr/bin/chromedriver")
    return webdriver.Chrome(options=options, service=service)


def wait(driver, condition, message, seconds=20):
    try:
        WebDriverWait(driver, seconds, poll_frequency=0.1).until(lambda d: condition())
    except Exception as error:
        raise AssertionError(message) from error


def marked_ok(driver, drawn):
    cells = driver.find_elements(By.CSS_SELECTOR, ".cell[data-n]")
    return cells and all(("marked" in c.get_attribute("class")) == (int(c.get_attribute("data-n")) in drawn)
                         for c in cells)


def first_half(driver):
    parts = urllib.parse.urlsplit(ADDRESS)
    # Without the secret, and with a wrong one, nothing of the game.
    for path in ("/", "/" + "0" * 32 + "/"):
        driver.get(f"{parts.scheme}://{parts.netloc}{path}")
        body = driver.find_element(By.TAG_NAME, "body").text
        check("Accesso negato" in body and "Cartella" not in body, f"{path} was not refused: {body!r}")

    driver.get(ADDRESS)
    link = lambda: driver.find_element(By.ID, "link").text
    wait(driver, lambda: link() == "Collegato al tabellone", "the page did not connect")
    check(driver.execute_script("return window.innerWidth") == 360, "the page is not 360 pixels wide")
    driver.find_element(By.ID, "serials").send_keys("1 2 3 4 5 6")
    driver.find_element(By.ID, "show").click()
    wait(driver, lambda: len(driver.find_elements(By.CSS_SELECTOR, ".card")) == 6, "the six cards are not shown")
    width = driver.execute_script("return document.documentElement.scrollWidth")
    check(width <= 360, f"the page is {width} pixels wide: the phone would have to scroll")
    # The run's phrase and colours, as the register has them.
    phrase = driver.find_element(By.CSS_SELECTOR, ".card .phrase")
    check(phrase.text == "Tombola di Capodanno", f"the phrase is {phrase.text!r}")
    check(phrase.value_of_css_property("color") == "rgba(139, 0, 0, 1)", "the phrase is not in its colour")
    colours = driver.execute_script(
        "const cells = [...document.querySelector('.card .grid').children];"
        "return [0, 1, 2].map(r => [...new Set(cells.slice(9 * r, 9 * r + 9)"
        ".filter(c => c.dataset.n).map(c => getComputedStyle(c).color))]);")
    expected = [["rgb(29, 79, 145)"], ["rgb(0, 0, 0)"], ["rgb(17, 99, 44)"]]
    check(colours == expected, f"the rows' colours are {colours}")
    size = driver.execute_script(
        "return parseFloat(getComputedStyle(document.querySelector('.cell[data-n]')).fontSize)")
    check(size >= 20, f"the numbers are {size} pixels high")

    # Two numbers of card 1's top row typed on the board: card 1 alone
    # makes the ambo there (a block's row holds numbers of one decade, a
    # card's row one number a decade; the sheet holds each number once).
    with open(os.path.join(WORK, "cards.txt"), encoding="utf-8") as cards:
        first = [int(n) for n in cards.readline().split()]
    top = [n for n in first[1:10] if n]
    drawn = []
    for number in top[:2]:
        for digit in str(number):
            press(digit)
        press("Return")
        title = title_when(lambda t: last_drawn(t) == number)
        check(last_drawn(title) == number, f"the board did not mark {number}: {title}")
        drawn.append(number)
    wait(driver, lambda: driver.find_element(By.ID, "lastNumber").text == str(drawn[-1]),
         f"the page did not show the last number {drawn[-1]}")
    wait(driver, lambda: marked_ok(driver, set(drawn)), f"the cards are not marked with {drawn}")
    check(driver.find_element(By.ID, "meaning").text != "", "no meaning of the last number")

    # The claims: card 1's is valid, card 2's is not; each verdict on the
    # page that claimed, and in the title of the board's phones window.
    title = title_when(lambda t: "Ambo! Cartella 1, riga 1" in t)
    check("Ambo! Cartella 1, riga 1" in title, f"no ambo of card 1 on the board: {title}")
    for serial, valid in ((1, True), (2, False)):
        card = driver.find_element(By.CSS_SELECTOR, f'.card[data-serie="{serial}"]')
        card.find_element(By.CSS_SELECTOR, ".claim").click()
        verdict = lambda: driver.find_element(By.ID, "verdict").text
        wait(driver, lambda: verdict().startswith(f"Cartella {serial}"), f"no verdict for card {serial}")
        check(("non valida" not in verdict()) == valid, f"card {serial}: {verdict()}")
        check(not valid or verdict() == "Cartella 1, riga 1: valida", f"card 1: {verdict()}")
        shown = subprocess.run(["xdotool", "search", "--name", "^Giocatori sui telefoni — " + re.escape(verdict())],
                               capture_output=True, text=True).stdout.strip()
        check(shown != "", f"the board does not show '{verdict()}'")
        print(f"# claim by card {serial}: {verdict()}", flush=True)
        time.sleep(1.6)
    press("c")
    wait(driver, lambda: "Cartella 1, riga 1" in driver.find_element(By.ID, "winnerList").text,
         "the confirmed ambo is not among the prizes won")

    # Then draws at random with the space bar.
    title_when(lambda t: "Ambo!" not in t)
    for _ in range(6):
        press("space")
        title = title_when(lambda t: drawn_count(t) > len(drawn) or re.search(r"[A-Z][a-z]+! ", t), 5)
        if drawn_count(title) > len(drawn):
            drawn.append(last_drawn(title))
        if re.search(r"[A-Z][a-z]+! ", title):
            time.sleep(1.2)
            press("c")
    wait(driver, lambda: marked_ok(driver, set(drawn)), f"the cards are not marked with {drawn}")
    driver.execute_script("window.scrollTo(0, 0)")
    driver.save_screenshot(os.path.join(WORK, "phone.png"))
    return drawn


def second_half(driver, drawn):
    link = lambda: driver.find_element(By.ID, "link").text
    wait(driver, lambda: os.path.exists(os.path.join(WORK, "resumed")), "the board was not resumed", 120)
    wait(driver, lambda: link() == "Collegato al tabellone", "the page did not connect again", 30)
    title = title_when(lambda t: drawn_count(t) == len(drawn))
    check(drawn_count(title) == len(drawn), f"resumed with {title}")
    if re.search(r"[A-Z][a-z]+! ", title):
        time.sleep(1.2)
        press("c")
    press("space")
    title = title_when(lambda t: drawn_count(t) == len(drawn) + 1)
    last = last_drawn(title)
    check(drawn_count(title) == len(drawn) + 1, f"no draw after the resume: {title}")
    wait(driver, lambda: driver.find_element(By.ID, "lastNumber").text == str(last),
         f"the page did not hear the draw {last} after the reconnection")
    wait(driver, lambda: marked_ok(driver, set(drawn + [last])), "the cards are not marked after the resume")

    # The guest without paper, on a phone of their own after the resume:
    # the name the host gave card 5 to before the kill still has it.
    driver.switch_to.new_window("tab")
    driver.get(ADDRESS)
    wait(driver, lambda: link() == "Collegato al tabellone", "the page by name did not connect")
    driver.find_element(By.ID, "name").send_keys("nonna  PINA")
    driver.find_element(By.ID, "showName").click()
    serials = lambda: [card.get_attribute("data-serie") for card in driver.find_elements(By.CSS_SELECTOR, ".card")]
    wait(driver, lambda: serials() == ["5"], f"the name's card is not shown after the resume: {serials()}")


def main():
    driver = browser()
    try:
        try:
            drawn = first_half(driver)
        except Exception as error:
            with open(os.path.join(WORK, "first-half-failed"), "w", encoding="utf-8") as out:
                out.write(f"{error}\n")
            raise
        finally:
            open(os.path.join(WORK, "first-half-done"), "w", encoding="utf-8").close()
        second_half(driver, drawn)
    except Exception as error:
        with open(os.path.join(WORK, "browser.log"), "w", encoding="utf-8") as out:
            out.write(f"{error}\n")
        print(error, file=sys.stderr)
        return 1
    finally:
        driver.quit()
    return 0


if __name__ == "__main__":
    sys.exit(main())
