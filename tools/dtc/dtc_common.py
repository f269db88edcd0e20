"""Building blocks of the trouble-code text tables: conditions in both
languages and the helpers that turn a component and a run of conditions into
consecutive codes.

Codes are given as their text ("P0136"). Generic codes count on in decimal in
their last two digits (P0139 is followed by P0140, never by P013A); a hex digit
in the third place (P0A00, P2A03) names a block of its own and stays fixed. The
codes later editions number in hex inside a decimal block (P013A, P20EE) are
named one by one.
"""

# Conditions of a component, English and Polish.
COND = {
    "c": ("circuit fault", "usterka obwodu"),
    "rp": ("circuit range or performance problem", "obwód poza zakresem lub niewłaściwe działanie"),
    "lo": ("circuit low input", "niski sygnał w obwodzie"),
    "hi": ("circuit high input", "wysoki sygnał w obwodzie"),
    "int": ("circuit intermittent", "sygnał przerywany w obwodzie"),
    "open": ("circuit open", "przerwa w obwodzie"),
    "cop": ("control circuit open", "przerwa w obwodzie sterowania"),
    "crp": ("control circuit range or performance problem", "obwód sterowania poza zakresem lub niewłaściwe działanie"),
    "clo": ("control circuit low", "niskie napięcie w obwodzie sterowania"),
    "chi": ("control circuit high", "wysokie napięcie w obwodzie sterowania"),
    "perf": ("performance problem", "niewłaściwe działanie"),
    "stuckoff": ("performance problem or stuck off", "niewłaściwe działanie lub zablokowany w pozycji wyłączonej"),
    "stuckon": ("stuck on", "zablokowany w pozycji włączonej"),
    "stuckopen": ("stuck open", "zablokowany w pozycji otwartej"),
    "stuckclosed": ("stuck closed", "zablokowany w pozycji zamkniętej"),
    "elec": ("electrical fault", "usterka elektryczna"),
    "slow": ("slow response", "wolna reakcja"),
    "noact": ("no activity detected", "brak aktywności"),
    "nosig": ("no signal", "brak sygnału"),
    "lov": ("circuit low voltage", "niskie napięcie w obwodzie"),
    "hiv": ("circuit high voltage", "wysokie napięcie w obwodzie"),
    "heater": ("heater circuit fault", "usterka obwodu grzałki"),
    "timing": ("timing over-advanced or system performance", "faza zbyt wczesna lub niewłaściwe działanie układu"),
    "retard": ("timing over-retarded", "faza zbyt późna"),
    "fault": ("fault", "usterka"),
    "many": ("too many pulses", "zbyt wiele impulsów"),
    "few": ("too few pulses", "zbyt mało impulsów"),
    "erratic": ("intermittent or erratic pulses", "nieregularne lub przerywane impulsy"),
    "nopulse": ("no pulses", "brak impulsów"),
}

# Standard runs: sensor circuit, sensor without intermittent, solenoid, control
# circuit, speed sensor.
RUN5 = ["c", "rp", "lo", "hi", "int"]
RUN4 = ["c", "rp", "lo", "hi"]
SOLENOID = ["c", "stuckoff", "stuckon", "elec", "int"]
CTRL3 = ["cop", "clo", "chi"]
CTRL4 = ["cop", "crp", "clo", "chi"]
SPEED4 = ["c", "rp", "nosig", "int"]
LOHI = ["c", "lo", "hi"]

BANK = {1: ("bank 1", "rząd 1"), 2: ("bank 2", "rząd 2")}
# Bank and sensor of the oxygen sensors in the order the generic codes number them.
O2_SENSORS = [(1, 1), (1, 2), (1, 3), (2, 1), (2, 2), (2, 3)]
CYLINDERS = range(1, 13)
COIL_LETTERS = "ABCDEFGHIJKL"


def o2(bank, sensor):
    ben, bpl = BANK[bank]
    return f"{ben} sensor {sensor}", f"{bpl} czujnik {sensor}"


def code(start, step=0):
    """The code `step` places after `start`, counting on in the last two digits."""
    letter, first, rest = start[0], start[1], start[2:]
    if rest.isdigit():
        number = int(rest) + step
        if number > 999:
            raise SystemExit(f"{start} + {step} leaves the block")
        return f"{letter}{first}{number:03d}"
    number = int(rest[1:]) + step
    if not rest[1:].isdigit() or number > 99:
        raise SystemExit(f"{start} + {step} leaves the block")
    return f"{letter}{first}{rest[0]}{number:02d}"


def hex_keys(start, count):
    """Consecutive codes of a block that numbers on in hex (P0A30, ..., P0A3F, P0A40)."""
    number = int(start[2:], 16)
    if number + count - 1 > 0xFFF:
        raise SystemExit(f"{start} + {count} leaves the block")
    return [f"{start[:2]}{number + i:03X}" for i in range(count)]


def one(table, key, en, pl):
    table.append((key, en, pl))


def run(table, start, comp, conds):
    """Consecutive codes from start, one per condition ("" skips a code)."""
    en, pl = comp
    for i, cond in enumerate(conds):
        if cond:
            cen, cpl = COND[cond]
            one(table, code(start, i), f"{en}: {cen}", f"{pl}: {cpl}")


def run_at(table, keys, comp, conds):
    """A run of conditions on codes named one by one (a block that counts on in hex in its last digit)."""
    en, pl = comp
    for key, cond in zip(keys, conds, strict=True):
        cen, cpl = COND[cond]
        one(table, key, f"{en}: {cen}", f"{pl}: {cpl}")


def each(table, start, items, stride=1):
    """Single codes from start on: items are (English, Polish) pairs."""
    for i, (en, pl) in enumerate(items):
        if en:
            one(table, code(start, i * stride), en, pl)
