"""What a screen reader finds in the real program, read through AT-SPI.

a11y_check.py program|board

program: the start-up window, the designer and the sheet window, reached
only through the controls' accessible actions, as a screen reader's user
reaches them; board: the board window (tombola --tabellone).

Every object shown must have a name, none may be an unnamed filler, and
each control must say what it does; the checks print what they found and
exit 1 at the first fault.
"""

import sys
import time

import pyatspi

TIMEOUT = 20


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_for(what, find, timeout=TIMEOUT):
    deadline = time.time() + timeout
    while time.time() < deadline:
        try:
            found = find()
        except Exception:  # the tree changes while it is read
            found = None
        if found:
            return found
        time.sleep(0.2)
    fail(what)


def application():
    def find():
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name == "tombola":
                return app
        return None

    return wait_for("the program is not on the accessibility bus", find)


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def walk(obj):
    yield obj
    for child in children(obj):
        if child is not None:
            yield from walk(child)


def showing(obj):
    return obj.getState().contains(pyatspi.STATE_SHOWING)


def window(app, name_starts):
    def find():
        for win in children(app):
            if win is not None and win.name.startswith(name_starts) and showing(win):
                return win
        return None

    return wait_for(f"no window named \"{name_starts}...\"", find)


def described(obj):
    return f"{obj.getRoleName()} \"{obj.name}\""


def check_all_named(win):
    """Every object shown has a name; returns them all."""
    objects = [obj for obj in walk(win) if showing(obj)]
    for obj in objects:
        if not obj.name.strip():
            fail(f"in \"{win.name}\" an unnamed {obj.getRoleName()} (description \"{obj.description}\")")
        if obj.getRole() == pyatspi.ROLE_FILLER:
            fail(f"in \"{win.name}\" a filler: {described(obj)}")
    print(f"# \"{win.name}\": {len(objects)} objects, all named")
    return objects


def by_name(objects, role, name):
    found = [obj for obj in objects if obj.getRole() == role and obj.name == name]
    if len(found) != 1:
        fail(f"{len(found)} objects {pyatspi.Role(role)} \"{name}\", expected one")
    return found[0]


def press(obj):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        fail(f"{described(obj)} cannot be pressed (actions {names})")
    action.doAction(names.index("Press"))


def position(obj):
    extents = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return extents.x, extents.y


def check_splash(app):
    splash = window(app, "VAVERARIRI")
    objects = check_all_named(splash)
    buttons = [obj.name for obj in objects if obj.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    if buttons != ["Fine", "Avanti"]:
        fail(f"start-up buttons {buttons}")
    by_name(objects, pyatspi.ROLE_IMAGE, "Logo di example.org")
    by_name(objects, pyatspi.ROLE_LABEL, "VAVERARIRI VA RAVIDAZE ZOV ADURUDU")
    press(by_name(objects, pyatspi.ROLE_PUSH_BUTTON, "Avanti"))


DESIGNER_BUTTONS = [
    "Carattere della scritta",
    "Colore della scritta",
    "Carattere dei numeri",
    "Colore dei numeri",
    "INSERISCI NELLA CARTELLA",
    "CANCELLA IMMAGINE",
    "Genera le cartelle",
]
ARROWS = {  # name: how far one press moves the card's picture
    "Su, veloce": (0, -15),
    "Giù, veloce": (0, 15),
    "Sinistra, veloce": (-15, 0),
    "Destra, veloce": (15, 0),
    "Su, preciso": (0, -1),
    "Giù, preciso": (0, 1),
    "Sinistra, preciso": (-1, 0),
    "Destra, preciso": (1, 0),
}


def check_designer(app):
    designer = window(app, "Duzuvizo diviredidez: scelta anteprima")
    objects = check_all_named(designer)
    buttons = sorted(obj.name for obj in objects if obj.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if buttons != sorted(DESIGNER_BUTTONS + list(ARROWS)):
        fail(f"designer buttons {buttons}")
    # The window lists its controls, not the panels and outlines behind them.
    top = children(designer)
    if len(top) != 66:
        fail(f"the designer lists {len(top)} objects, expected its 66 controls")
    text = by_name(objects, pyatspi.ROLE_TEXT, "Testo della scritta")
    if "testo" not in text.description:
        fail(f"the phrase box says \"{text.description}\"")
    cells = [obj for obj in objects if obj.description.startswith("Cartella, ")]
    numbers = sorted(int(obj.name) for obj in cells if obj.name != "vuota")
    if len(cells) != 27 or numbers != [9, 18, 26, 33, 34, 42, 45, 50, 61, 69, 70, 79, 81, 82, 88]:
        fail(f"the preview card reads {len(cells)} cells, numbers {numbers}")

    # The arrows, out of the keyboard's reach, move the picture when pressed.
    picture = by_name(objects, pyatspi.ROLE_IMAGE, "Immagine della cartella")
    for name, (dx, dy) in ARROWS.items():
        before = position(picture)
        press(by_name(objects, pyatspi.ROLE_PUSH_BUTTON, name))
        wanted = (before[0] + dx, before[1] + dy)
        wait_for(f"\"{name}\" moved the picture from {before} to {position(picture)}, not {wanted}",
                 lambda: position(picture) == wanted)
    print("# the eight arrows move the picture")

    # The picture button's caption is its name, and follows it.
    toggle = by_name(objects, pyatspi.ROLE_PUSH_BUTTON, "CANCELLA IMMAGINE")
    press(toggle)
    wait_for("the picture button did not turn into \"RIPRISTINA\"", lambda: toggle.name == "RIPRISTINA")
    wait_for("the card's picture is still shown", lambda: not showing(picture))
    press(toggle)
    wait_for("the picture did not come back", lambda: showing(picture) and toggle.name == "CANCELLA IMMAGINE")

    link = by_name(objects, pyatspi.ROLE_LINK, "www.example.org")
    if not link.description:
        fail("the site link does not say what it does")
    press(by_name(objects, pyatspi.ROLE_PUSH_BUTTON, "Genera le cartelle"))


def check_sheet(app):
    # The count box opens with the sheet window; it is cancelled first.
    box = window(app, "Scegli il numero di cartelle")
    cancel = wait_for("the count box has no \"Annulla\"",
                      lambda: [o for o in walk(box) if o.getRole() == pyatspi.ROLE_PUSH_BUTTON
                               and o.name == "Annulla"])
    press(cancel[0])
    sheet = window(app, "Cartelle per la tombola di ")
    wait_for("the count box stayed", lambda: not any(
        w is not None and w.name.startswith("Scegli il numero") and showing(w) for w in children(app)))
    objects = check_all_named(sheet)
    cells = [obj for obj in objects if obj.getRole() == pyatspi.ROLE_LABEL
             and obj.description.startswith("Cartella ") and ", colonna " in obj.description]
    if len(cells) != 162:
        fail(f"the sheet window reads {len(cells)} number cells, expected 162")
    for k in range(1, 7):
        by_name(objects, pyatspi.ROLE_IMAGE, f"Immagine della cartella {k}")
    printer = by_name(objects, pyatspi.ROLE_PUSH_BUTTON, "Stampa")
    if printer.description != "Stampa le cartelle":
        fail(f"the print button says \"{printer.description}\"")


def numbers_reading(board):
    """The names of the board's 90 numbers, by number."""
    names = {}
    for obj in children(board):
        name = obj.name
        head = name.split(",")[0]
        if obj.getRole() == pyatspi.ROLE_PUSH_BUTTON and head.isdigit():
            names[int(head)] = name
    return names


def check_board(app):
    window_ = window(app, "Tabellone della tombola")
    if window_.getRole() != pyatspi.ROLE_FRAME:
        fail(f"the board window is a {window_.getRoleName()}")
    objects = check_all_named(window_)
    board = by_name(objects, pyatspi.ROLE_PANEL, "Tabellone")
    names = numbers_reading(board)
    if sorted(names) != list(range(1, 91)) or any(name != f"{n}, non estratto" for n, name in names.items()):
        fail(f"the board's numbers read {sorted(names.values())[:5]}... ({len(names)} of them)")
    texts = [obj.name for obj in children(board) if obj.getRole() == pyatspi.ROLE_LABEL]
    for wanted in ("Ultimo numero: nessuno", "Estratti: 0 su 90", "Si gioca per: l'ambo"):
        if wanted not in texts:
            fail(f"the board does not read \"{wanted}\" (it reads {texts})")

    def drawn():
        return {n: name for n, name in numbers_reading(board).items() if name != f"{n}, non estratto"}

    # A number drawn through the button's action: the board reads it as the
    # last, and the count follows.
    press(by_name(objects, pyatspi.ROLE_PUSH_BUTTON, "Estrai"))
    first = wait_for("no number reads as drawn after \"Estrai\"", drawn)
    (number, name), = first.items()
    if name != f"{number}, estratto per ultimo":
        fail(f"the number drawn reads \"{name}\"")
    cell = [obj for obj in children(board) if obj.name == name][0]
    if not cell.getState().contains(pyatspi.STATE_CHECKED):
        fail(f"{name} is not marked as checked")
    wait_for("the count does not read 1", lambda: "Estratti: 1 su 90" in [o.name for o in children(board)])
    wait_for("the last number does not read",
             lambda: f"Ultimo numero: {number}" in [o.name for o in children(board)])

    # A number marked by pressing it, as a click marks it.
    other = 45 if number != 45 else 46
    press([obj for obj in children(board) if obj.name == f"{other}, non estratto"][0])
    wait_for(f"{other} does not read as drawn after it was pressed",
             lambda: drawn().get(other) == f"{other}, estratto per ultimo"
             and drawn().get(number) == f"{number}, estratto")
    wait_for("the count does not read 2", lambda: "Estratti: 2 su 90" in [o.name for o in children(board)])
    print(f"# drawn {number}, marked {other}: the board reads both")


def main():
    what = sys.argv[1] if len(sys.argv) > 1 else "program"
    app = application()
    if what == "program":
        check_splash(app)
        check_designer(app)
        check_sheet(app)
    elif what == "board":
        check_board(app)
    else:
        fail(f"unknown case {what}")
    print("# passed")


if __name__ == "__main__":
    main()
