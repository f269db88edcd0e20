#!/usr/bin/env python3
"""Writes the OBD trouble-code text tables resources/Dtc_eng.csv and
resources/Dtc_pl.csv from code families of the generic (SAE J2012 /
ISO 15031-6) ranges, described in our own words.

Each line is "<code>; <description>". The English table is plain ASCII, the
Polish one UTF-8 with a byte-order mark, as the program reads them.

  dtc_tables.py --write   rewrite both tables
  dtc_tables.py --check   fail when the committed tables differ from the output
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources")

# Conditions of a component, English and Polish.
COND = {
    "c": ("circuit fault", "usterka obwodu"),
    "rp": ("circuit range or performance problem", "obwód poza zakresem lub niewłaściwe działanie"),
    "lo": ("circuit low input", "niski sygnał w obwodzie"),
    "hi": ("circuit high input", "wysoki sygnał w obwodzie"),
    "int": ("circuit intermittent", "sygnał przerywany w obwodzie"),
    "open": ("circuit open", "przerwa w obwodzie"),
    "clo": ("control circuit low", "niskie napięcie w obwodzie sterowania"),
    "chi": ("control circuit high", "wysokie napięcie w obwodzie sterowania"),
    "perf": ("performance problem", "niewłaściwe działanie"),
    "stuckoff": ("performance problem or stuck off", "niewłaściwe działanie lub zablokowany w pozycji wyłączonej"),
    "stuckon": ("stuck on", "zablokowany w pozycji włączonej"),
    "elec": ("electrical fault", "usterka elektryczna"),
    "slow": ("slow response", "wolna reakcja"),
    "noact": ("no activity detected", "brak aktywności"),
    "lov": ("circuit low voltage", "niskie napięcie w obwodzie"),
    "hiv": ("circuit high voltage", "wysokie napięcie w obwodzie"),
    "heater": ("heater circuit fault", "usterka obwodu grzałki"),
    "lean": ("system too lean", "mieszanka zbyt uboga"),
    "rich": ("system too rich", "mieszanka zbyt bogata"),
    "stuck": ("signal stuck", "sygnał niezmienny"),
    "timing": ("timing over-advanced or system performance", "faza zbyt wczesna lub niewłaściwe działanie układu"),
    "retard": ("timing over-retarded", "faza zbyt późna"),
}

# Standard run of five: circuit, range/performance, low, high, intermittent.
RUN5 = ["c", "rp", "lo", "hi", "int"]
RUN4 = ["c", "rp", "lo", "hi"]
SOLENOID = ["c", "stuckoff", "stuckon", "elec", "int"]

BANK = {1: ("bank 1", "rząd 1"), 2: ("bank 2", "rząd 2")}


def run(table, letter, start, comp, conds):
    """Consecutive codes from start, one per condition ("" skips a code)."""
    for i, cond in enumerate(conds):
        if not cond:
            continue
        en, pl = comp
        cen, cpl = COND[cond]
        table.append((letter, start + i, f"{en}: {cen}", f"{pl}: {cpl}"))


def one(table, letter, number, en, pl):
    table.append((letter, number, en, pl))


def powertrain(t):
    P = "P"
    # Fuel and air metering, auxiliary emission controls (P00xx).
    run(t, P, 0x0001, ("Fuel volume regulator control", "Regulator ilości paliwa - sterowanie"), ["open", "rp", "clo", "chi"])
    run(t, P, 0x0005, ("Fuel shutoff valve A control", "Zawór odcięcia paliwa A - sterowanie"), ["open", "clo", "chi"])
    for bank, base in ((1, 0x0010), (2, 0x0020)):
        ben, bpl = BANK[bank]
        run(t, P, base, (f"Intake camshaft position actuator A, {ben}", f"Nastawnik położenia wałka rozrządu ssącego A, {bpl}"), ["c", "timing", "retard"])
        run(t, P, base + 3, (f"Exhaust camshaft position actuator B, {ben}", f"Nastawnik położenia wałka rozrządu wydechowego B, {bpl}"), ["c", "timing", "retard"])
    for bank, base in ((1, 0x0016), (2, 0x0018)):
        ben, bpl = BANK[bank]
        one(t, P, base, f"Crankshaft and camshaft position correlation, {ben} sensor A",
            f"Korelacja położenia wału korbowego i wałka rozrządu, {bpl} czujnik A")
        one(t, P, base + 1, f"Crankshaft and camshaft position correlation, {ben} sensor B",
            f"Korelacja położenia wału korbowego i wałka rozrządu, {bpl} czujnik B")
    for bank, sensor, base in ((1, 1, 0x0030), (1, 2, 0x0036), (2, 1, 0x0050), (2, 2, 0x0056)):
        ben, bpl = BANK[bank]
        comp = (f"Oxygen sensor heater control, {ben} sensor {sensor}", f"Sterowanie grzałką sondy lambda, {bpl} czujnik {sensor}")
        run(t, P, base, comp, ["c", "lo", "hi"])
        comp = (f"Oxygen sensor heater resistance, {ben} sensor {sensor}", f"Rezystancja grzałki sondy lambda, {bpl} czujnik {sensor}")
        one(t, P, base + 3, f"{comp[0]}", f"{comp[1]}")
    run(t, P, 0x0070, ("Ambient air temperature sensor", "Czujnik temperatury otoczenia"), RUN5)
    run(t, P, 0x0075, ("Intake valve control solenoid, bank 1", "Elektrozawór sterowania zaworami ssącymi, rząd 1"), ["c", "lo", "hi"])
    run(t, P, 0x0078, ("Exhaust valve control solenoid, bank 1", "Elektrozawór sterowania zaworami wydechowymi, rząd 1"), ["c", "lo", "hi"])
    run(t, P, 0x0081, ("Intake valve control solenoid, bank 2", "Elektrozawór sterowania zaworami ssącymi, rząd 2"), ["c", "lo", "hi"])
    run(t, P, 0x0084, ("Exhaust valve control solenoid, bank 2", "Elektrozawór sterowania zaworami wydechowymi, rząd 2"), ["c", "lo", "hi"])
    one(t, P, 0x0087, "Fuel rail or system pressure too low", "Ciśnienie w listwie lub układzie paliwowym zbyt niskie")
    one(t, P, 0x0088, "Fuel rail or system pressure too high", "Ciśnienie w listwie lub układzie paliwowym zbyt wysokie")
    one(t, P, 0x0089, "Fuel pressure regulator 1: performance problem", "Regulator ciśnienia paliwa 1: niewłaściwe działanie")
    run(t, P, 0x0090, ("Fuel pressure regulator 1 control", "Regulator ciśnienia paliwa 1 - sterowanie"), ["c", "lo", "hi"])
    one(t, P, 0x0093, "Fuel system leak detected, large leak", "Wykryto duży wyciek w układzie paliwowym")
    one(t, P, 0x0094, "Fuel system leak detected, small leak", "Wykryto mały wyciek w układzie paliwowym")
    run(t, P, 0x0095, ("Intake air temperature sensor 2", "Czujnik temperatury powietrza dolotowego 2"), RUN5)

    # Fuel and air metering (P01xx).
    run(t, P, 0x0100, ("Mass or volume air flow sensor A", "Przepływomierz powietrza A"), RUN5)
    run(t, P, 0x0105, ("Manifold absolute pressure or barometric pressure sensor", "Czujnik ciśnienia bezwzględnego w kolektorze lub ciśnienia atmosferycznego"), RUN5)
    run(t, P, 0x0110, ("Intake air temperature sensor 1", "Czujnik temperatury powietrza dolotowego 1"), RUN5)
    run(t, P, 0x0115, ("Engine coolant temperature sensor 1", "Czujnik temperatury cieczy chłodzącej 1"), RUN5)
    run(t, P, 0x0120, ("Throttle or pedal position sensor A", "Czujnik położenia przepustnicy lub pedału A"), RUN5)
    one(t, P, 0x0125, "Coolant temperature too low for closed-loop fuel control", "Temperatura cieczy chłodzącej zbyt niska dla regulacji w pętli zamkniętej")
    one(t, P, 0x0126, "Coolant temperature too low for stable operation", "Temperatura cieczy chłodzącej zbyt niska dla stabilnej pracy")
    one(t, P, 0x0127, "Intake air temperature too high", "Temperatura powietrza dolotowego zbyt wysoka")
    one(t, P, 0x0128, "Coolant thermostat: coolant temperature below the regulating temperature", "Termostat: temperatura cieczy chłodzącej poniżej temperatury regulacji")
    one(t, P, 0x0129, "Barometric pressure too low", "Ciśnienie atmosferyczne zbyt niskie")
    for bank, sensor, base in ((1, 1, 0x0130), (1, 2, 0x0136), (1, 3, 0x0142), (2, 1, 0x0150), (2, 2, 0x0156), (2, 3, 0x0162)):
        ben, bpl = BANK[bank]
        comp = (f"Oxygen sensor, {ben} sensor {sensor}", f"Sonda lambda, {bpl} czujnik {sensor}")
        run(t, P, base, comp, ["c", "lov", "hiv", "slow", "noact", "heater"])
    one(t, P, 0x0148, "Fuel delivery error", "Błąd dostarczania paliwa")
    one(t, P, 0x0149, "Fuel timing error", "Błąd fazy wtrysku paliwa")
    for bank, base in ((1, 0x0170), (2, 0x0173)):
        ben, bpl = BANK[bank]
        one(t, P, base, f"Fuel trim, {ben}: fault", f"Korekta dawki paliwa, {bpl}: usterka")
        one(t, P, base + 1, f"Fuel trim, {ben}: system too lean", f"Korekta dawki paliwa, {bpl}: mieszanka zbyt uboga")
        one(t, P, base + 2, f"Fuel trim, {ben}: system too rich", f"Korekta dawki paliwa, {bpl}: mieszanka zbyt bogata")
    run(t, P, 0x0176, ("Fuel composition sensor", "Czujnik składu paliwa"), ["c", "rp", "lo", "hi"])
    run(t, P, 0x0180, ("Fuel temperature sensor A", "Czujnik temperatury paliwa A"), RUN5)
    run(t, P, 0x0185, ("Fuel temperature sensor B", "Czujnik temperatury paliwa B"), RUN5)
    run(t, P, 0x0190, ("Fuel rail pressure sensor A", "Czujnik ciśnienia w listwie paliwowej A"), RUN5)
    run(t, P, 0x0195, ("Engine oil temperature sensor", "Czujnik temperatury oleju silnikowego"), RUN5)

    # Injectors and cylinder balance (P02xx).
    one(t, P, 0x0200, "Injector circuit: open", "Obwód wtryskiwaczy: przerwa")
    for cyl in range(1, 13):
        one(t, P, 0x0200 + cyl, f"Injector circuit, cylinder {cyl}: open", f"Obwód wtryskiwacza, cylinder {cyl}: przerwa")
    one(t, P, 0x0213, "Cold start injector 1: fault", "Wtryskiwacz rozruchowy 1: usterka")
    one(t, P, 0x0214, "Cold start injector 2: fault", "Wtryskiwacz rozruchowy 2: usterka")
    one(t, P, 0x0215, "Engine shutoff solenoid: fault", "Elektrozawór wyłączania silnika: usterka")
    one(t, P, 0x0216, "Injector or injection timing control circuit: fault", "Obwód sterowania fazą wtrysku: usterka")
    one(t, P, 0x0217, "Engine coolant over-temperature condition", "Przegrzanie cieczy chłodzącej silnika")
    one(t, P, 0x0218, "Transmission fluid over-temperature condition", "Przegrzanie oleju skrzyni biegów")
    one(t, P, 0x0219, "Engine over-speed condition", "Przekroczenie dopuszczalnych obrotów silnika")
    run(t, P, 0x0220, ("Throttle or pedal position sensor B", "Czujnik położenia przepustnicy lub pedału B"), RUN5)
    run(t, P, 0x0225, ("Throttle or pedal position sensor C", "Czujnik położenia przepustnicy lub pedału C"), RUN5)
    run(t, P, 0x0230, ("Fuel pump primary", "Pompa paliwa - obwód pierwotny"), ["c", "lo", "hi"])
    for cyl in range(1, 13):
        base = 0x0261 + 3 * (cyl - 1)
        comp = (f"Injector, cylinder {cyl}", f"Wtryskiwacz, cylinder {cyl}")
        run(t, P, base, comp, ["lo", "hi"])
        one(t, P, base + 2, f"Cylinder {cyl}: contribution or balance fault", f"Cylinder {cyl}: błąd udziału lub wyrównania")
    one(t, P, 0x0299, "Turbocharger or supercharger A: underboost", "Turbosprężarka lub sprężarka A: zbyt niskie doładowanie")

    # Ignition and misfire (P03xx).
    one(t, P, 0x0300, "Random or multiple cylinder misfire detected", "Wykryto losowe lub wielokrotne wypadanie zapłonów")
    for cyl in range(1, 13):
        one(t, P, 0x0300 + cyl, f"Cylinder {cyl}: misfire detected", f"Cylinder {cyl}: wykryto wypadanie zapłonów")
    one(t, P, 0x0313, "Misfire detected with low fuel", "Wypadanie zapłonów przy niskim poziomie paliwa")
    one(t, P, 0x0314, "Single cylinder misfire, cylinder not specified", "Wypadanie zapłonów w jednym, nieokreślonym cylindrze")
    one(t, P, 0x0315, "Crankshaft position system: variation not learned", "Układ położenia wału korbowego: odchyłki nie zaadaptowane")
    one(t, P, 0x0316, "Misfire detected on start-up (first 1000 revolutions)", "Wypadanie zapłonów po rozruchu (pierwsze 1000 obrotów)")
    one(t, P, 0x0317, "Rough road hardware not present", "Brak wyposażenia do wykrywania nierównej drogi")
    run(t, P, 0x0320, ("Ignition or distributor engine speed input", "Wejście prędkości obrotowej z zapłonu lub rozdzielacza"), ["c", "rp", "noact", "int"])
    one(t, P, 0x0324, "Knock control system error", "Błąd układu regulacji spalania stukowego")
    run(t, P, 0x0325, ("Knock sensor 1, bank 1", "Czujnik spalania stukowego 1, rząd 1"), RUN5)
    run(t, P, 0x0330, ("Knock sensor 2, bank 2", "Czujnik spalania stukowego 2, rząd 2"), RUN5)
    run(t, P, 0x0335, ("Crankshaft position sensor A", "Czujnik położenia wału korbowego A"), ["c", "rp", "lo", "hi", "int"])
    run(t, P, 0x0340, ("Camshaft position sensor A, bank 1", "Czujnik położenia wałka rozrządu A, rząd 1"), RUN5)
    run(t, P, 0x0345, ("Camshaft position sensor A, bank 2", "Czujnik położenia wałka rozrządu A, rząd 2"), RUN5)
    one(t, P, 0x0350, "Ignition coil primary or secondary circuit: fault", "Obwód pierwotny lub wtórny cewki zapłonowej: usterka")
    for coil in range(1, 13):
        letter = "ABCDEFGHIJKL"[coil - 1]
        one(t, P, 0x0350 + coil, f"Ignition coil {letter} primary or secondary circuit: fault",
            f"Obwód pierwotny lub wtórny cewki zapłonowej {letter}: usterka")
    run(t, P, 0x0370, ("Timing reference high resolution signal A", "Sygnał odniesienia fazy wysokiej rozdzielczości A"), ["c", "perf", "noact", "", "int"])
    run(t, P, 0x0380, ("Glow plug or heater circuit A", "Obwód świec żarowych lub grzałki A"), ["c"])
    one(t, P, 0x0381, "Glow plug or heater indicator circuit: fault", "Obwód kontrolki świec żarowych: usterka")
    run(t, P, 0x0385, ("Crankshaft position sensor B", "Czujnik położenia wału korbowego B"), RUN5)
    run(t, P, 0x0390, ("Camshaft position sensor B, bank 1", "Czujnik położenia wałka rozrządu B, rząd 1"), RUN5)
    run(t, P, 0x0395, ("Camshaft position sensor B, bank 2", "Czujnik położenia wałka rozrządu B, rząd 2"), RUN5)

    # Auxiliary emission controls (P04xx).
    one(t, P, 0x0400, "Exhaust gas recirculation flow: fault", "Przepływ recyrkulacji spalin: usterka")
    one(t, P, 0x0401, "Exhaust gas recirculation flow insufficient", "Niewystarczający przepływ recyrkulacji spalin")
    one(t, P, 0x0402, "Exhaust gas recirculation flow excessive", "Nadmierny przepływ recyrkulacji spalin")
    run(t, P, 0x0403, ("Exhaust gas recirculation control", "Sterowanie recyrkulacją spalin"), ["c", "rp"])
    run(t, P, 0x0405, ("Exhaust gas recirculation sensor A", "Czujnik recyrkulacji spalin A"), ["lo", "hi"])
    run(t, P, 0x0407, ("Exhaust gas recirculation sensor B", "Czujnik recyrkulacji spalin B"), ["lo", "hi"])
    one(t, P, 0x0409, "Exhaust gas recirculation sensor A: circuit fault", "Czujnik recyrkulacji spalin A: usterka obwodu")
    one(t, P, 0x0410, "Secondary air injection system: fault", "Układ wtrysku powietrza wtórnego: usterka")
    one(t, P, 0x0411, "Secondary air injection system: incorrect flow detected", "Układ wtrysku powietrza wtórnego: nieprawidłowy przepływ")
    run(t, P, 0x0412, ("Secondary air injection switching valve A", "Zawór przełączający powietrza wtórnego A"), ["c"])
    one(t, P, 0x0413, "Secondary air injection switching valve A: circuit open", "Zawór przełączający powietrza wtórnego A: przerwa w obwodzie")
    one(t, P, 0x0414, "Secondary air injection switching valve A: circuit shorted", "Zawór przełączający powietrza wtórnego A: zwarcie w obwodzie")
    run(t, P, 0x0415, ("Secondary air injection switching valve B", "Zawór przełączający powietrza wtórnego B"), ["c", "open"])
    one(t, P, 0x0417, "Secondary air injection switching valve B: circuit shorted", "Zawór przełączający powietrza wtórnego B: zwarcie w obwodzie")
    one(t, P, 0x0418, "Secondary air injection relay A: circuit fault", "Przekaźnik powietrza wtórnego A: usterka obwodu")
    one(t, P, 0x0419, "Secondary air injection relay B: circuit fault", "Przekaźnik powietrza wtórnego B: usterka obwodu")
    for bank, base in ((1, 0x0420), (2, 0x0430)):
        ben, bpl = BANK[bank]
        one(t, P, base, f"Catalyst system efficiency below threshold, {ben}", f"Sprawność katalizatora poniżej progu, {bpl}")
        one(t, P, base + 1, f"Warm-up catalyst efficiency below threshold, {ben}", f"Sprawność katalizatora rozruchowego poniżej progu, {bpl}")
        one(t, P, base + 2, f"Main catalyst efficiency below threshold, {ben}", f"Sprawność katalizatora głównego poniżej progu, {bpl}")
        one(t, P, base + 3, f"Heated catalyst efficiency below threshold, {ben}", f"Sprawność katalizatora podgrzewanego poniżej progu, {bpl}")
        one(t, P, base + 4, f"Heated catalyst temperature below threshold, {ben}", f"Temperatura katalizatora podgrzewanego poniżej progu, {bpl}")
    evap = [
        (0x0440, "Evaporative emission system: fault", "Układ emisji oparów paliwa: usterka"),
        (0x0441, "Evaporative emission system: incorrect purge flow", "Układ emisji oparów paliwa: nieprawidłowy przepływ przedmuchu"),
        (0x0442, "Evaporative emission system: small leak detected", "Układ emisji oparów paliwa: wykryto mały wyciek"),
        (0x0443, "Evaporative emission purge control valve: circuit fault", "Zawór przedmuchu układu oparów paliwa: usterka obwodu"),
        (0x0444, "Evaporative emission purge control valve: circuit open", "Zawór przedmuchu układu oparów paliwa: przerwa w obwodzie"),
        (0x0445, "Evaporative emission purge control valve: circuit shorted", "Zawór przedmuchu układu oparów paliwa: zwarcie w obwodzie"),
        (0x0446, "Evaporative emission vent control: circuit fault", "Sterowanie odpowietrzeniem układu oparów paliwa: usterka obwodu"),
        (0x0447, "Evaporative emission vent control: circuit open", "Sterowanie odpowietrzeniem układu oparów paliwa: przerwa w obwodzie"),
        (0x0448, "Evaporative emission vent control: circuit shorted", "Sterowanie odpowietrzeniem układu oparów paliwa: zwarcie w obwodzie"),
        (0x0449, "Evaporative emission vent valve or solenoid: circuit fault", "Zawór odpowietrzenia układu oparów paliwa: usterka obwodu"),
        (0x0450, "Evaporative emission pressure sensor: circuit fault", "Czujnik ciśnienia układu oparów paliwa: usterka obwodu"),
        (0x0451, "Evaporative emission pressure sensor: range or performance problem", "Czujnik ciśnienia układu oparów paliwa: poza zakresem lub niewłaściwe działanie"),
        (0x0452, "Evaporative emission pressure sensor: circuit low input", "Czujnik ciśnienia układu oparów paliwa: niski sygnał w obwodzie"),
        (0x0453, "Evaporative emission pressure sensor: circuit high input", "Czujnik ciśnienia układu oparów paliwa: wysoki sygnał w obwodzie"),
        (0x0454, "Evaporative emission pressure sensor: circuit intermittent", "Czujnik ciśnienia układu oparów paliwa: sygnał przerywany w obwodzie"),
        (0x0455, "Evaporative emission system: large leak detected", "Układ emisji oparów paliwa: wykryto duży wyciek"),
        (0x0456, "Evaporative emission system: very small leak detected", "Układ emisji oparów paliwa: wykryto bardzo mały wyciek"),
        (0x0457, "Evaporative emission system: leak detected, fuel cap loose or off", "Układ emisji oparów paliwa: wyciek, luźny lub brak korka wlewu"),
    ]
    for code, en, pl in evap:
        one(t, P, code, en, pl)
    run(t, P, 0x0460, ("Fuel level sensor A", "Czujnik poziomu paliwa A"), RUN5)
    run(t, P, 0x0465, ("Evaporative emission purge flow sensor", "Czujnik przepływu przedmuchu oparów paliwa"), RUN5)
    run(t, P, 0x0470, ("Exhaust pressure sensor A", "Czujnik ciśnienia spalin A"), RUN5)
    run(t, P, 0x0475, ("Exhaust pressure control valve A", "Zawór regulacji ciśnienia spalin A"), RUN5)
    one(t, P, 0x0480, "Cooling fan 1 control circuit: fault", "Obwód sterowania wentylatora chłodnicy 1: usterka")
    one(t, P, 0x0481, "Cooling fan 2 control circuit: fault", "Obwód sterowania wentylatora chłodnicy 2: usterka")
    one(t, P, 0x0482, "Cooling fan 3 control circuit: fault", "Obwód sterowania wentylatora chłodnicy 3: usterka")
    one(t, P, 0x0483, "Cooling fan rationality check: fault", "Test wiarygodności wentylatora chłodnicy: usterka")
    one(t, P, 0x0484, "Cooling fan circuit: over current", "Obwód wentylatora chłodnicy: przeciążenie prądowe")
    one(t, P, 0x0485, "Cooling fan power or ground circuit: fault", "Obwód zasilania lub masy wentylatora chłodnicy: usterka")
    run(t, P, 0x0486, ("Exhaust gas recirculation sensor B", "Czujnik recyrkulacji spalin B"), ["c"])
    run(t, P, 0x0487, ("Exhaust gas recirculation throttle position control", "Sterowanie przepustnicą recyrkulacji spalin"), ["c", "rp"])
    run(t, P, 0x0489, ("Exhaust gas recirculation A control", "Sterowanie recyrkulacją spalin A"), ["lo", "hi"])
    run(t, P, 0x0491, ("Secondary air injection system, bank 1", "Układ wtrysku powietrza wtórnego, rząd 1"), ["perf"])
    run(t, P, 0x0492, ("Secondary air injection system, bank 2", "Układ wtrysku powietrza wtórnego, rząd 2"), ["perf"])
    one(t, P, 0x0493, "Fan over-speed (clutch locked)", "Zbyt wysokie obroty wentylatora (zablokowane sprzęgło)")
    one(t, P, 0x0494, "Fan speed too low", "Zbyt niskie obroty wentylatora")
    one(t, P, 0x0495, "Fan speed too high", "Zbyt wysokie obroty wentylatora")
    one(t, P, 0x0496, "Evaporative emission system: high purge flow", "Układ emisji oparów paliwa: nadmierny przepływ przedmuchu")
    one(t, P, 0x0497, "Evaporative emission system: low purge flow", "Układ emisji oparów paliwa: zbyt mały przepływ przedmuchu")

    # Vehicle speed, idle control, auxiliary inputs (P05xx).
    run(t, P, 0x0500, ("Vehicle speed sensor A", "Czujnik prędkości pojazdu A"), ["c", "rp", "lo", "int"])
    one(t, P, 0x0504, "Brake switch A/B correlation", "Korelacja włączników hamulca A i B")
    one(t, P, 0x0505, "Idle air control system: fault", "Układ regulacji biegu jałowego: usterka")
    one(t, P, 0x0506, "Idle air control system: speed lower than expected", "Układ regulacji biegu jałowego: obroty niższe od oczekiwanych")
    one(t, P, 0x0507, "Idle air control system: speed higher than expected", "Układ regulacji biegu jałowego: obroty wyższe od oczekiwanych")
    run(t, P, 0x0508, ("Idle air control system", "Układ regulacji biegu jałowego"), ["lo", "hi"])
    one(t, P, 0x0510, "Closed throttle position switch: fault", "Włącznik zamkniętej przepustnicy: usterka")
    one(t, P, 0x0512, "Starter request circuit: fault", "Obwód żądania rozrusznika: usterka")
    one(t, P, 0x0513, "Invalid immobiliser key", "Nieprawidłowy klucz immobilizera")
    run(t, P, 0x0515, ("Battery temperature sensor", "Czujnik temperatury akumulatora"), ["c", "rp", "lo", "hi"])
    run(t, P, 0x0520, ("Engine oil pressure sensor or switch", "Czujnik lub włącznik ciśnienia oleju"), RUN4)
    one(t, P, 0x0524, "Engine oil pressure too low", "Ciśnienie oleju silnikowego zbyt niskie")
    run(t, P, 0x0530, ("Air conditioning refrigerant pressure sensor A", "Czujnik ciśnienia czynnika klimatyzacji A"), RUN5)
    run(t, P, 0x0540, ("Intake air heater A", "Grzałka powietrza dolotowego A"), ["c"])
    run(t, P, 0x0550, ("Power steering pressure sensor or switch", "Czujnik lub włącznik ciśnienia wspomagania kierownicy"), RUN5)
    one(t, P, 0x0560, "System voltage: fault", "Napięcie instalacji: usterka")
    one(t, P, 0x0561, "System voltage unstable", "Napięcie instalacji niestabilne")
    one(t, P, 0x0562, "System voltage low", "Napięcie instalacji zbyt niskie")
    one(t, P, 0x0563, "System voltage high", "Napięcie instalacji zbyt wysokie")
    one(t, P, 0x0564, "Cruise control multi-function input A: circuit fault", "Wielofunkcyjne wejście tempomatu A: usterka obwodu")
    for code, en, pl in ((0x0565, "on", "włączenia"), (0x0566, "off", "wyłączenia"), (0x0567, "resume", "wznowienia"),
                         (0x0568, "set", "ustawienia"), (0x0569, "coast", "zwalniania"), (0x0570, "accelerate", "przyspieszania")):
        one(t, P, code, f"Cruise control {en} signal: fault", f"Sygnał {pl} tempomatu: usterka")
    one(t, P, 0x0571, "Brake switch A: circuit fault", "Włącznik hamulca A: usterka obwodu")
    one(t, P, 0x0572, "Brake switch A: circuit low", "Włącznik hamulca A: niski sygnał w obwodzie")
    one(t, P, 0x0573, "Brake switch A: circuit high", "Włącznik hamulca A: wysoki sygnał w obwodzie")

    # Computer and auxiliary outputs (P06xx).
    comp6 = [
        (0x0600, "Serial communication link: fault", "Łącze komunikacji szeregowej: usterka"),
        (0x0601, "Control module: internal memory checksum error", "Moduł sterujący: błąd sumy kontrolnej pamięci"),
        (0x0602, "Control module: programming error", "Moduł sterujący: błąd programowania"),
        (0x0603, "Control module: keep-alive memory error", "Moduł sterujący: błąd pamięci podtrzymywanej"),
        (0x0604, "Control module: random access memory error", "Moduł sterujący: błąd pamięci RAM"),
        (0x0605, "Control module: read only memory error", "Moduł sterujący: błąd pamięci ROM"),
        (0x0606, "Control module: processor fault", "Moduł sterujący: usterka procesora"),
        (0x0607, "Control module: performance problem", "Moduł sterujący: niewłaściwe działanie"),
        (0x0608, "Control module vehicle speed sensor output A: fault", "Wyjście sygnału prędkości pojazdu A modułu sterującego: usterka"),
        (0x0609, "Control module vehicle speed sensor output B: fault", "Wyjście sygnału prędkości pojazdu B modułu sterującego: usterka"),
        (0x0610, "Control module: vehicle options error", "Moduł sterujący: błąd wariantu wyposażenia pojazdu"),
        (0x0615, "Starter relay: circuit fault", "Przekaźnik rozrusznika: usterka obwodu"),
        (0x0616, "Starter relay: circuit low", "Przekaźnik rozrusznika: niski sygnał w obwodzie"),
        (0x0617, "Starter relay: circuit high", "Przekaźnik rozrusznika: wysoki sygnał w obwodzie"),
        (0x0620, "Generator control circuit: fault", "Obwód sterowania alternatora: usterka"),
        (0x0621, "Generator lamp L control circuit: fault", "Obwód sterowania kontrolki alternatora: usterka"),
        (0x0622, "Generator field F control circuit: fault", "Obwód sterowania wzbudzenia alternatora: usterka"),
        (0x0627, "Fuel pump A control circuit: open", "Obwód sterowania pompy paliwa A: przerwa"),
        (0x0628, "Fuel pump A control circuit: low", "Obwód sterowania pompy paliwa A: niskie napięcie"),
        (0x0629, "Fuel pump A control circuit: high", "Obwód sterowania pompy paliwa A: wysokie napięcie"),
        (0x0630, "Vehicle identification number not programmed or mismatched", "Numer VIN nie zaprogramowany lub niezgodny"),
        (0x0633, "Immobiliser key not programmed", "Klucz immobilizera nie zaprogramowany"),
        (0x0638, "Throttle actuator control range or performance, bank 1", "Sterowanie nastawnikiem przepustnicy poza zakresem lub niewłaściwe, rząd 1"),
        (0x0639, "Throttle actuator control range or performance, bank 2", "Sterowanie nastawnikiem przepustnicy poza zakresem lub niewłaściwe, rząd 2"),
        (0x0641, "Sensor reference voltage A: circuit open", "Napięcie odniesienia czujników A: przerwa w obwodzie"),
        (0x0642, "Sensor reference voltage A: circuit low", "Napięcie odniesienia czujników A: niskie napięcie"),
        (0x0643, "Sensor reference voltage A: circuit high", "Napięcie odniesienia czujników A: wysokie napięcie"),
        (0x0650, "Malfunction indicator lamp control circuit: fault", "Obwód sterowania kontrolki MIL: usterka"),
        (0x0651, "Sensor reference voltage B: circuit open", "Napięcie odniesienia czujników B: przerwa w obwodzie"),
        (0x0652, "Sensor reference voltage B: circuit low", "Napięcie odniesienia czujników B: niskie napięcie"),
        (0x0653, "Sensor reference voltage B: circuit high", "Napięcie odniesienia czujników B: wysokie napięcie"),
        (0x0654, "Engine speed output circuit: fault", "Obwód wyjściowy prędkości obrotowej silnika: usterka"),
        (0x0655, "Engine hot lamp output control circuit: fault", "Obwód kontrolki przegrzania silnika: usterka"),
        (0x0656, "Fuel level output circuit: fault", "Obwód wyjściowy poziomu paliwa: usterka"),
        (0x0657, "Actuator supply voltage A: circuit open", "Napięcie zasilania nastawników A: przerwa w obwodzie"),
        (0x0658, "Actuator supply voltage A: circuit low", "Napięcie zasilania nastawników A: niskie napięcie"),
        (0x0659, "Actuator supply voltage A: circuit high", "Napięcie zasilania nastawników A: wysokie napięcie"),
        (0x0685, "Control module power relay control circuit: open", "Obwód sterowania przekaźnika zasilania modułu: przerwa"),
        (0x0686, "Control module power relay control circuit: low", "Obwód sterowania przekaźnika zasilania modułu: niskie napięcie"),
        (0x0687, "Control module power relay control circuit: high", "Obwód sterowania przekaźnika zasilania modułu: wysokie napięcie"),
        (0x0688, "Control module power relay sense circuit: open", "Obwód kontrolny przekaźnika zasilania modułu: przerwa"),
        (0x0689, "Control module power relay sense circuit: low", "Obwód kontrolny przekaźnika zasilania modułu: niskie napięcie"),
        (0x0690, "Control module power relay sense circuit: high", "Obwód kontrolny przekaźnika zasilania modułu: wysokie napięcie"),
        (0x0691, "Cooling fan 1 control circuit: low", "Obwód sterowania wentylatora chłodnicy 1: niskie napięcie"),
        (0x0692, "Cooling fan 1 control circuit: high", "Obwód sterowania wentylatora chłodnicy 1: wysokie napięcie"),
        (0x0693, "Cooling fan 2 control circuit: low", "Obwód sterowania wentylatora chłodnicy 2: niskie napięcie"),
        (0x0694, "Cooling fan 2 control circuit: high", "Obwód sterowania wentylatora chłodnicy 2: wysokie napięcie"),
    ]
    for code, en, pl in comp6:
        one(t, P, code, en, pl)

    # Transmission (P07xx).
    one(t, P, 0x0700, "Transmission control system: fault (control module requests the lamp)", "Układ sterowania skrzynią biegów: usterka (moduł żąda kontrolki)")
    one(t, P, 0x0701, "Transmission control system: range or performance problem", "Układ sterowania skrzynią biegów: poza zakresem lub niewłaściwe działanie")
    one(t, P, 0x0702, "Transmission control system: electrical fault", "Układ sterowania skrzynią biegów: usterka elektryczna")
    one(t, P, 0x0703, "Brake switch B: circuit fault", "Włącznik hamulca B: usterka obwodu")
    one(t, P, 0x0704, "Clutch switch input: circuit fault", "Wejście włącznika sprzęgła: usterka obwodu")
    run(t, P, 0x0705, ("Transmission range sensor A (PRNDL input)", "Czujnik położenia dźwigni skrzyni biegów A"), RUN5)
    run(t, P, 0x0710, ("Transmission fluid temperature sensor A", "Czujnik temperatury oleju skrzyni biegów A"), RUN5)
    run(t, P, 0x0715, ("Input or turbine speed sensor A", "Czujnik prędkości wałka wejściowego lub turbiny A"), ["c", "rp", "noact", "int"])
    run(t, P, 0x0720, ("Output speed sensor", "Czujnik prędkości wałka wyjściowego"), ["c", "rp", "noact", "int"])
    run(t, P, 0x0725, ("Engine speed input", "Wejście prędkości obrotowej silnika"), ["c", "rp", "noact", "int"])
    one(t, P, 0x0730, "Incorrect gear ratio", "Nieprawidłowe przełożenie")
    gears = ((0x0731, "Gear 1", "Bieg 1"), (0x0732, "Gear 2", "Bieg 2"), (0x0733, "Gear 3", "Bieg 3"),
             (0x0734, "Gear 4", "Bieg 4"), (0x0735, "Gear 5", "Bieg 5"), (0x0736, "Reverse", "Bieg wsteczny"),
             (0x0729, "Gear 6", "Bieg 6"))
    for code, en, pl in gears:
        one(t, P, code, f"{en}: incorrect ratio", f"{pl}: nieprawidłowe przełożenie")
    run(t, P, 0x0740, ("Torque converter clutch solenoid", "Elektrozawór sprzęgła przemiennika momentu"), SOLENOID)
    run(t, P, 0x0745, ("Pressure control solenoid A", "Elektrozawór regulacji ciśnienia A"), SOLENOID)
    for letter, base in zip("ABCDE", (0x0750, 0x0755, 0x0760, 0x0765, 0x0770)):
        run(t, P, base, (f"Shift solenoid {letter}", f"Elektrozawór zmiany biegów {letter}"), SOLENOID)
    run(t, P, 0x0775, ("Pressure control solenoid B", "Elektrozawór regulacji ciśnienia B"), SOLENOID)
    one(t, P, 0x0780, "Shift error", "Błąd zmiany biegu")
    for code, (a, b) in zip(range(0x0781, 0x0785), ((1, 2), (2, 3), (3, 4), (4, 5))):
        one(t, P, code, f"Shift {a}-{b}: fault", f"Zmiana biegu {a}-{b}: usterka")
    run(t, P, 0x0795, ("Pressure control solenoid C", "Elektrozawór regulacji ciśnienia C"), SOLENOID)

    # Hybrid and further powertrain groups kept generic (P0Axx is left out).

    # Further generic codes (P2xxx).
    one(t, P, 0x2004, "Intake manifold runner control stuck open, bank 1", "Sterowanie klapami kolektora dolotowego zablokowane w pozycji otwartej, rząd 1")
    one(t, P, 0x2005, "Intake manifold runner control stuck open, bank 2", "Sterowanie klapami kolektora dolotowego zablokowane w pozycji otwartej, rząd 2")
    one(t, P, 0x2006, "Intake manifold runner control stuck closed, bank 1", "Sterowanie klapami kolektora dolotowego zablokowane w pozycji zamkniętej, rząd 1")
    one(t, P, 0x2007, "Intake manifold runner control stuck closed, bank 2", "Sterowanie klapami kolektora dolotowego zablokowane w pozycji zamkniętej, rząd 2")
    for bank, base in ((1, 0x2096), (2, 0x2098)):
        ben, bpl = BANK[bank]
        one(t, P, base, f"Post-catalyst fuel trim, {ben}: system too lean", f"Korekta paliwa za katalizatorem, {bpl}: mieszanka zbyt uboga")
        one(t, P, base + 1, f"Post-catalyst fuel trim, {ben}: system too rich", f"Korekta paliwa za katalizatorem, {bpl}: mieszanka zbyt bogata")
    run(t, P, 0x2100, ("Throttle actuator A control motor", "Silnik nastawnika przepustnicy A"), ["open", "rp", "lo", "hi"])
    one(t, P, 0x2104, "Throttle actuator control: forced idle", "Sterowanie przepustnicą: wymuszony bieg jałowy")
    one(t, P, 0x2105, "Throttle actuator control: forced engine shutdown", "Sterowanie przepustnicą: wymuszone wyłączenie silnika")
    one(t, P, 0x2106, "Throttle actuator control: forced limited power", "Sterowanie przepustnicą: wymuszone ograniczenie mocy")
    one(t, P, 0x2107, "Throttle actuator control module: processor fault", "Moduł sterowania przepustnicą: usterka procesora")
    one(t, P, 0x2108, "Throttle actuator control module: performance problem", "Moduł sterowania przepustnicą: niewłaściwe działanie")
    one(t, P, 0x2110, "Throttle actuator control: forced limited engine speed", "Sterowanie przepustnicą: wymuszone ograniczenie obrotów")
    one(t, P, 0x2111, "Throttle actuator control: stuck open", "Sterowanie przepustnicą: zablokowana w pozycji otwartej")
    one(t, P, 0x2112, "Throttle actuator control: stuck closed", "Sterowanie przepustnicą: zablokowana w pozycji zamkniętej")
    for letter, base in zip("DEF", (0x2120, 0x2125, 0x2130)):
        run(t, P, base, (f"Throttle or pedal position sensor {letter}", f"Czujnik położenia przepustnicy lub pedału {letter}"), RUN5)
    for code, (a, b) in zip(range(0x2135, 0x2141), (("A", "B"), ("A", "C"), ("B", "C"), ("D", "E"), ("D", "F"), ("E", "F"))):
        one(t, P, code, f"Throttle or pedal position sensor {a}/{b}: voltage correlation",
            f"Czujniki położenia przepustnicy lub pedału {a}/{b}: brak korelacji napięć")
    for bank, base in ((1, 0x2187), (2, 0x2189)):
        ben, bpl = BANK[bank]
        one(t, P, base, f"Fuel system too lean at idle, {ben}", f"Mieszanka zbyt uboga na biegu jałowym, {bpl}")
        one(t, P, base + 1, f"Fuel system too rich at idle, {ben}", f"Mieszanka zbyt bogata na biegu jałowym, {bpl}")
    for bank, base in ((1, 0x2191), (2, 0x2193)):
        ben, bpl = BANK[bank]
        one(t, P, base, f"Fuel system too lean at higher load, {ben}", f"Mieszanka zbyt uboga przy wyższym obciążeniu, {bpl}")
        one(t, P, base + 1, f"Fuel system too rich at higher load, {ben}", f"Mieszanka zbyt bogata przy wyższym obciążeniu, {bpl}")
    for bank, base in ((1, 0x2195), (2, 0x2197)):
        ben, bpl = BANK[bank]
        one(t, P, base, f"Oxygen sensor signal stuck lean, {ben} sensor 1", f"Sygnał sondy lambda stale ubogi, {bpl} czujnik 1")
        one(t, P, base + 1, f"Oxygen sensor signal stuck rich, {ben} sensor 1", f"Sygnał sondy lambda stale bogaty, {bpl} czujnik 1")
    for bank, base in ((1, 0x2270), (2, 0x2272)):
        ben, bpl = BANK[bank]
        one(t, P, base, f"Oxygen sensor signal stuck lean, {ben} sensor 2", f"Sygnał sondy lambda stale ubogi, {bpl} czujnik 2")
        one(t, P, base + 1, f"Oxygen sensor signal stuck rich, {ben} sensor 2", f"Sygnał sondy lambda stale bogaty, {bpl} czujnik 2")
    for bank, sensor, code in ((1, 1, 0x2A00), (1, 2, 0x2A01), (1, 3, 0x2A02), (2, 1, 0x2A03), (2, 2, 0x2A04), (2, 3, 0x2A05)):
        ben, bpl = BANK[bank]
        one(t, P, code, f"Oxygen sensor, {ben} sensor {sensor}: circuit range or performance problem",
            f"Sonda lambda, {bpl} czujnik {sensor}: obwód poza zakresem lub niewłaściwe działanie")
    run(t, P, 0x2227, ("Barometric pressure sensor A", "Czujnik ciśnienia atmosferycznego A"), ["rp", "lo", "hi", "int"])
    for bank, base in ((1, 0x2237), (2, 0x2240)):
        ben, bpl = BANK[bank]
        one(t, P, base, f"Oxygen sensor pump current control, {ben} sensor 1: circuit open",
            f"Sterowanie prądem pompy sondy lambda, {bpl} czujnik 1: przerwa w obwodzie")
        one(t, P, base + 1, f"Oxygen sensor pump current control, {ben} sensor 1: circuit low",
            f"Sterowanie prądem pompy sondy lambda, {bpl} czujnik 1: niskie napięcie w obwodzie")
        one(t, P, base + 2, f"Oxygen sensor pump current control, {ben} sensor 1: circuit high",
            f"Sterowanie prądem pompy sondy lambda, {bpl} czujnik 1: wysokie napięcie w obwodzie")
    run(t, P, 0x2261, ("Turbocharger or supercharger bypass valve", "Zawór obejściowy turbosprężarki lub sprężarki"), ["perf"])
    run(t, P, 0x2263, ("Turbocharger or supercharger boost system", "Układ doładowania turbosprężarki lub sprężarki"), ["perf"])
    one(t, P, 0x2279, "Intake air system leak", "Nieszczelność układu dolotowego powietrza")
    one(t, P, 0x2400, "Evaporative emission leak detection pump control: circuit open", "Sterowanie pompą wykrywania wycieków oparów paliwa: przerwa w obwodzie")
    one(t, P, 0x2401, "Evaporative emission leak detection pump control: circuit low", "Sterowanie pompą wykrywania wycieków oparów paliwa: niskie napięcie w obwodzie")
    one(t, P, 0x2402, "Evaporative emission leak detection pump control: circuit high", "Sterowanie pompą wykrywania wycieków oparów paliwa: wysokie napięcie w obwodzie")

    # Cylinder deactivation (P34xx).
    one(t, P, 0x3400, "Cylinder deactivation system, bank 1: fault", "Układ wyłączania cylindrów, rząd 1: usterka")
    valve = [("intake valve control", "sterowanie zaworem ssącym"), ("exhaust valve control", "sterowanie zaworem wydechowym")]
    for cyl in range(1, 13):
        base = 0x3401 + 8 * (cyl - 1)
        for v, (ven, vpl) in enumerate(valve):
            comp = (f"Cylinder {cyl} deactivation, {ven}", f"Wyłączanie cylindra {cyl}, {vpl}")
            run(t, P, base + 4 * v, comp, ["open", "perf", "lo", "hi"])
    one(t, P, 0x3497, "Cylinder deactivation system, bank 2: fault", "Układ wyłączania cylindrów, rząd 2: usterka")


def chassis(t):
    C = "C"
    for wheel, base in (("left front", 0x0035), ("right front", 0x0040), ("left rear", 0x0045), ("right rear", 0x0050)):
        pl = {"left front": "lewe przednie", "right front": "prawe przednie", "left rear": "lewe tylne", "right rear": "prawe tylne"}[wheel]
        run(t, C, base, (f"Wheel speed sensor, {wheel}", f"Czujnik prędkości koła, {pl}"), RUN5)
    items = [
        (0x0060, "ABS solenoid valve, left front: circuit fault", "Elektrozawór ABS, koło lewe przednie: usterka obwodu"),
        (0x0065, "ABS solenoid valve, right front: circuit fault", "Elektrozawór ABS, koło prawe przednie: usterka obwodu"),
        (0x0070, "ABS solenoid valve, left rear: circuit fault", "Elektrozawór ABS, koło lewe tylne: usterka obwodu"),
        (0x0075, "ABS solenoid valve, right rear: circuit fault", "Elektrozawór ABS, koło prawe tylne: usterka obwodu"),
        (0x0110, "ABS pump motor: circuit fault", "Silnik pompy ABS: usterka obwodu"),
        (0x0121, "ABS valve relay: circuit fault", "Przekaźnik zaworów ABS: usterka obwodu"),
        (0x0131, "ABS or traction control pressure: circuit fault", "Ciśnienie ABS lub kontroli trakcji: usterka obwodu"),
        (0x0161, "ABS or traction control brake switch: circuit fault", "Włącznik hamulca ABS lub kontroli trakcji: usterka obwodu"),
        (0x0196, "Yaw rate sensor: circuit fault", "Czujnik prędkości obrotu nadwozia: usterka obwodu"),
        (0x0200, "Steering angle sensor: circuit fault", "Czujnik kąta skrętu kierownicy: usterka obwodu"),
        (0x0245, "Wheel speed sensor frequency error", "Błąd częstotliwości czujnika prędkości koła"),
        (0x0265, "ABS motor relay: circuit fault", "Przekaźnik silnika ABS: usterka obwodu"),
        (0x0267, "ABS pump motor: circuit open or shorted", "Silnik pompy ABS: przerwa lub zwarcie w obwodzie"),
        (0x0268, "ABS pump motor: circuit short", "Silnik pompy ABS: zwarcie w obwodzie"),
        (0x0300, "Rear propeller shaft speed sensor: circuit fault", "Czujnik prędkości tylnego wału napędowego: usterka obwodu"),
        (0x0455, "Steering position sensor: circuit fault", "Czujnik położenia kierownicy: usterka obwodu"),
        (0x0460, "Steering position sensor: range or performance problem", "Czujnik położenia kierownicy: poza zakresem lub niewłaściwe działanie"),
        (0x0550, "Electronic control unit performance", "Działanie elektronicznego modułu sterującego"),
        (0x0561, "System disabled information stored", "Zapisano informację o wyłączeniu układu"),
        (0x0700, "Lateral acceleration sensor: circuit fault", "Czujnik przyspieszenia poprzecznego: usterka obwodu"),
        (0x0710, "Steering position signal: fault", "Sygnał położenia kierownicy: usterka"),
        (0x0800, "Control module power circuit: fault", "Obwód zasilania modułu sterującego: usterka"),
    ]
    for code, en, pl in items:
        one(t, C, code, en, pl)


def body(t):
    B = "B"
    loops = [
        ("driver frontal stage 1", "kierowcy czołowej, stopień 1"), ("driver frontal stage 2", "kierowcy czołowej, stopień 2"),
        ("driver frontal stage 3", "kierowcy czołowej, stopień 3"),
    ]
    for i, (en, pl) in enumerate(loops):
        one(t, B, 0x0001 + i, f"Deployment control of the {en} airbag: fault", f"Sterowanie wyzwoleniem poduszki {pl}: usterka")
    loops = [("passenger frontal stage 1", "pasażera czołowej, stopień 1"), ("passenger frontal stage 2", "pasażera czołowej, stopień 2"),
             ("passenger frontal stage 3", "pasażera czołowej, stopień 3")]
    for i, (en, pl) in enumerate(loops):
        one(t, B, 0x0010 + i, f"Deployment control of the {en} airbag: fault", f"Sterowanie wyzwoleniem poduszki {pl}: usterka")
    sides = [
        (0x0020, "left side airbag", "bocznej lewej"), (0x0021, "left side airbag stage 2", "bocznej lewej, stopień 2"),
        (0x0022, "left side airbag stage 3", "bocznej lewej, stopień 3"), (0x0028, "right side airbag", "bocznej prawej"),
        (0x0029, "right side airbag stage 2", "bocznej prawej, stopień 2"), (0x002A, "right side airbag stage 3", "bocznej prawej, stopień 3"),
        (0x0040, "left curtain airbag", "kurtynowej lewej"), (0x0041, "right curtain airbag", "kurtynowej prawej"),
        (0x0042, "left seat-belt pretensioner", "napinacza pasa lewego"), (0x0043, "right seat-belt pretensioner", "napinacza pasa prawego"),
        (0x0044, "left knee bolster", "kolanowej lewej"), (0x0045, "right knee bolster", "kolanowej prawej"),
    ]
    for code, en, pl in sides:
        one(t, B, code, f"Deployment control of the {en}: fault", f"Sterowanie wyzwoleniem {pl}: usterka")
    items = [
        (0x0050, "Driver seat-belt sensor: fault", "Czujnik pasa bezpieczeństwa kierowcy: usterka"),
        (0x0051, "Passenger seat-belt sensor: fault", "Czujnik pasa bezpieczeństwa pasażera: usterka"),
        (0x0052, "Driver seat position sensor: fault", "Czujnik położenia fotela kierowcy: usterka"),
        (0x0053, "Passenger seat position sensor: fault", "Czujnik położenia fotela pasażera: usterka"),
        (0x0081, "Passenger presence system: fault", "Układ wykrywania obecności pasażera: usterka"),
        (0x0100, "Electronic frontal sensor 1: fault", "Elektroniczny czujnik czołowy 1: usterka"),
        (0x0101, "Electronic frontal sensor 1: performance problem", "Elektroniczny czujnik czołowy 1: niewłaściwe działanie"),
        (0x0102, "Electronic frontal sensor 2: fault", "Elektroniczny czujnik czołowy 2: usterka"),
        (0x0103, "Electronic frontal sensor 2: performance problem", "Elektroniczny czujnik czołowy 2: niewłaściwe działanie"),
        (0x0110, "Left side impact sensor: fault", "Czujnik zderzenia bocznego lewy: usterka"),
        (0x0111, "Right side impact sensor: fault", "Czujnik zderzenia bocznego prawy: usterka"),
    ]
    for code, en, pl in items:
        one(t, B, code, en, pl)


def network(t):
    U = "U"
    buses = [(0x0001, "High speed CAN bus", "Szybka magistrala CAN"), (0x0010, "Medium speed CAN bus", "Magistrala CAN średniej prędkości"),
             (0x0019, "Low speed CAN bus", "Wolna magistrala CAN"), (0x0028, "Vehicle communication bus A", "Magistrala komunikacyjna pojazdu A"),
             (0x0037, "Vehicle communication bus B", "Magistrala komunikacyjna pojazdu B")]
    wires = [
        ("fault", "usterka"), ("performance problem", "niewłaściwe działanie"),
        ("(+) line open", "przerwa w linii (+)"), ("(+) line low", "niskie napięcie w linii (+)"), ("(+) line high", "wysokie napięcie w linii (+)"),
        ("(-) line open", "przerwa w linii (-)"), ("(-) line low", "niskie napięcie w linii (-)"), ("(-) line high", "wysokie napięcie w linii (-)"),
        ("(-) line shorted to the (+) line", "zwarcie linii (-) z linią (+)"),
    ]
    for base, en, pl in buses:
        for i, (wen, wpl) in enumerate(wires):
            one(t, U, base + i, f"{en}: {wen}", f"{pl}: {wpl}")
    modules = [
        (0x0100, "engine control module A", "modułem sterowania silnika A"),
        (0x0101, "transmission control module", "modułem sterowania skrzyni biegów"),
        (0x0102, "transfer case control module", "modułem sterowania skrzyni rozdzielczej"),
        (0x0103, "gear shift control module", "modułem dźwigni zmiany biegów"),
        (0x0104, "cruise control module", "modułem tempomatu"),
        (0x0105, "fuel injector control module", "modułem sterowania wtryskiwaczami"),
        (0x0106, "glow plug control module", "modułem sterowania świecami żarowymi"),
        (0x0107, "throttle actuator control module", "modułem sterowania przepustnicą"),
        (0x0108, "alternative fuel control module", "modułem sterowania paliwem alternatywnym"),
        (0x0109, "fuel pump control module", "modułem sterowania pompą paliwa"),
        (0x0110, "drive motor control module A", "modułem sterowania silnikiem napędowym A"),
        (0x0111, "battery energy control module A", "modułem zarządzania energią akumulatora A"),
        (0x0121, "anti-lock brake system module", "modułem ABS"),
        (0x0122, "vehicle dynamics control module", "modułem kontroli dynamiki pojazdu"),
        (0x0126, "steering angle sensor module", "modułem czujnika kąta skrętu"),
        (0x0131, "power steering control module", "modułem wspomagania kierownicy"),
        (0x0140, "body control module", "modułem nadwozia"),
        (0x0151, "restraints control module", "modułem poduszek powietrznych"),
        (0x0155, "instrument panel cluster", "zestawem wskaźników"),
        (0x0164, "heating and air conditioning control module", "modułem ogrzewania i klimatyzacji"),
        (0x0167, "immobiliser control module", "modułem immobilizera"),
        (0x0184, "radio", "radiem"),
        (0x0198, "telematic control module", "modułem telematyki"),
    ]
    for code, en, pl in modules:
        one(t, U, code, f"Lost communication with the {en}", f"Utracona komunikacja z {pl}")
        invalid_pl = pl
        one(t, U, code + 0x0301, f"Invalid data received from the {en}", f"Nieprawidłowe dane odebrane z {invalid_pl.replace('modułem', 'modułu').replace('zestawem', 'zestawu').replace('radiem', 'radia')}")


def tables():
    t = []
    powertrain(t)
    chassis(t)
    body(t)
    network(t)
    letters = "PCBU"
    seen = {}
    for letter, number, en, pl in t:
        key = f"{letter}{number:04X}"
        if len(key) != 5 or number >= 0x4000:
            raise SystemExit(f"bad code {key}")
        if key in seen and seen[key] != (en, pl):
            raise SystemExit(f"code {key} described twice")
        seen[key] = (en, pl)
    order = sorted(seen, key=lambda k: (letters.index(k[0]), int(k[1:], 16)))
    eng = "".join(f"{k}; {seen[k][0][0].upper()}{seen[k][0][1:]}\n" for k in order)
    pol = "\ufeff" + "".join(f"{k}; {seen[k][1][0].upper()}{seen[k][1][1:]}\n" for k in order)
    eng.encode("ascii")  # the English table stays plain ASCII
    return {"Dtc_eng.csv": eng.encode("ascii"), "Dtc_pl.csv": pol.encode("utf-8")}


def main():
    mode = sys.argv[1] if len(sys.argv) > 1 else "--check"
    stale = []
    for name, data in tables().items():
        path = os.path.join(RESOURCES, name)
        if mode == "--write":
            with open(path, "wb") as f:
                f.write(data)
        else:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
    if stale:
        print("out of date (run tools/dtc/dtc_tables.py --write): " + ", ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
