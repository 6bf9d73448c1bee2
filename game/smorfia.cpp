// SPDX-License-Identifier: GPL-3.0-or-later
#include "game/smorfia.h"

#include <array>

namespace tombola::game {

namespace {

// In the plain Italian the tables of Naples are usually read in; where the
// traditional figure is coarse, the milder reading families say aloud.
constexpr std::array<std::string_view, 91> kSmorfia = {
    "",
    "L'Italia",
    "La bambina",
    "La gatta",
    "Il maiale",
    "La mano",
    "Quella che guarda a terra",
    "Il vasetto",
    "La Madonna",
    "La figliolanza",
    "I fagioli",
    "I topolini",
    "I soldati",
    "Sant'Antonio",
    "L'ubriaco",
    "Il ragazzo",
    "Il sedere",
    "La disgrazia",
    "Il sangue",
    "La risata",
    "La festa",
    "La donna nuda",
    "Il pazzo",
    "Lo scemo",
    "Le guardie",
    "Natale",
    "Nannina",
    "Il vaso da notte",
    "Il seno",
    "Il padre dei bambini",
    "Le palle del tenente",
    "Il padrone di casa",
    "Il capitone",
    "Gli anni di Cristo",
    "La testa",
    "L'uccellino",
    "Le nacchere",
    "Il monaco",
    "Le botte",
    "La corda al collo",
    "La noia",
    "Il coltello",
    "Il caffè",
    "La donna al balcone",
    "Il carcere",
    "Il vino buono",
    "I soldi",
    "Il morto",
    "Il morto che parla",
    "Il pezzo di carne",
    "Il pane",
    "Il giardino",
    "La mamma",
    "Il vecchio",
    "Il cappello",
    "La musica",
    "La caduta",
    "Il gobbo",
    "Il regalo",
    "I peli",
    "Il lamento",
    "Il cacciatore",
    "Il morto ammazzato",
    "La sposa",
    "La marsina",
    "Il pianto",
    "Le due zitelle",
    "Il totano nella chitarra",
    "La zuppa cotta",
    "Sottosopra",
    "Il palazzo",
    "L'uomo da niente",
    "La meraviglia",
    "L'ospedale",
    "La grotta",
    "Pulcinella",
    "La fontana",
    "I diavoli",
    "La bella ragazza",
    "Il ladro",
    "La bocca",
    "I fiori",
    "La tavola imbandita",
    "Il maltempo",
    "La chiesa",
    "Le anime del purgatorio",
    "La bottega",
    "I pidocchi",
    "I caciocavalli",
    "La vecchia",
    "La paura",
};

} // namespace

// The number is used directly as the index into kSmorfia, so an entry's place in the table is its
// number. A line inserted or dropped in the middle shifts the meaning of every number after it:
// one entry too many does not compile, but one too few leaves the last slot an empty view without
// any error. The returned view points at a string literal, so it stays valid for the whole run and
// the caller has nothing to free.
std::string_view smorfia(int number)
{
    // operator[] does not check its index, so this test keeps -1 or 91 from reading outside the
    // table. 0 has a slot but is turned away too.
    if (number < 1 || number > 90)
        return {};
    // For 90 this reads the last of the 91 entries, "La paura".
    return kSmorfia[number];
}

} // namespace tombola::game
