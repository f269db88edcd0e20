"""Generic powertrain codes of the second block: P2xxx and the cylinder
deactivation codes P34xx."""
from dtc_common import BANK, COIL_LETTERS, CTRL3, CTRL4, CYLINDERS, LOHI, O2_SENSORS, RUN4, RUN5, SOLENOID, SPEED4, code, each, o2, one, run


def p20(t):
    each(t, "P2000", [
        ("NOx trap efficiency below threshold, bank 1", "Sprawność pochłaniacza NOx poniżej progu, rząd 1"),
        ("NOx trap efficiency below threshold, bank 2", "Sprawność pochłaniacza NOx poniżej progu, rząd 2"),
        ("Particulate trap efficiency below threshold, bank 1", "Sprawność filtra cząstek stałych poniżej progu, rząd 1"),
        ("Particulate trap efficiency below threshold, bank 2", "Sprawność filtra cząstek stałych poniżej progu, rząd 2"),
        ("Intake manifold runner control stuck open, bank 1", "Sterowanie klapami kolektora dolotowego zablokowane w pozycji otwartej, rząd 1"),
        ("Intake manifold runner control stuck open, bank 2", "Sterowanie klapami kolektora dolotowego zablokowane w pozycji otwartej, rząd 2"),
        ("Intake manifold runner control stuck closed, bank 1", "Sterowanie klapami kolektora dolotowego zablokowane w pozycji zamkniętej, rząd 1"),
        ("Intake manifold runner control stuck closed, bank 2", "Sterowanie klapami kolektora dolotowego zablokowane w pozycji zamkniętej, rząd 2"),
    ])
    for bank, start in ((1, "P2008"), (2, "P2011")):
        ben, bpl = BANK[bank]
        run(t, start, (f"Intake manifold runner control, {ben}", f"Sterowanie klapami kolektora dolotowego, {bpl}"), CTRL3)
    for bank, start in ((1, "P2014"), (2, "P2019")):
        ben, bpl = BANK[bank]
        run(t, start, (f"Intake manifold runner position sensor or switch, {ben}", f"Czujnik lub włącznik położenia klap kolektora dolotowego, {bpl}"), RUN5)
    run(t, "P2024", ("Evaporative emission fuel vapour temperature sensor", "Czujnik temperatury oparów paliwa"), RUN5)
    one(t, "P2029", "Fuel-fired heater disabled", "Nagrzewnica paliwowa wyłączona")
    one(t, "P2030", "Fuel-fired heater: performance problem", "Nagrzewnica paliwowa: niewłaściwe działanie")
    for bank, start in ((1, "P2031"), (2, "P2034")):
        ben, bpl = BANK[bank]
        run(t, start, (f"Exhaust gas temperature sensor, {ben} sensor 2", f"Czujnik temperatury spalin, {bpl} czujnik 2"), LOHI)
    run(t, "P2037", ("Reductant injection air pressure sensor", "Czujnik ciśnienia powietrza wtrysku reduktora"), RUN5)
    run(t, "P2042", ("Reductant temperature sensor", "Czujnik temperatury reduktora"), RUN5)
    for i, (bank, unit) in enumerate(((1, 1), (2, 1), (1, 2), (2, 2))):
        ben, bpl = BANK[bank]
        run(t, code("P2047", 3 * i), (f"Reductant injector, {ben} unit {unit}", f"Wtryskiwacz reduktora, {bpl} jednostka {unit}"), ["open", "lo", "hi"])
    run(t, "P2059", ("Reductant injection air pump", "Pompa powietrza wtrysku reduktora"), CTRL3)
    run(t, "P2062", ("Reductant supply", "Zasilanie reduktorem"), CTRL3)
    run(t, "P2065", ("Fuel level sensor B", "Czujnik poziomu paliwa B"), RUN5)
    one(t, "P2070", "Intake manifold tuning valve stuck open", "Zawór strojenia kolektora dolotowego zablokowany w pozycji otwartej")
    one(t, "P2071", "Intake manifold tuning valve stuck closed", "Zawór strojenia kolektora dolotowego zablokowany w pozycji zamkniętej")
    each(t, "P2072", [
        ("Throttle actuator control system: ice blockage", "Układ sterowania przepustnicą: zablokowanie przez lód"),
        ("Manifold pressure or air flow and throttle position correlation at idle", "Korelacja ciśnienia w kolektorze lub przepływu powietrza z położeniem przepustnicy na biegu jałowym"),
        ("Manifold pressure or air flow and throttle position correlation at higher load", "Korelacja ciśnienia w kolektorze lub przepływu powietrza z położeniem przepustnicy przy wyższym obciążeniu"),
    ])
    run(t, "P2075", ("Intake manifold tuning valve position sensor or switch", "Czujnik lub włącznik położenia zaworu strojenia kolektora dolotowego"), RUN5)
    for i, (bank, sensor) in enumerate(((1, 1), (2, 1), (1, 2), (2, 2))):
        en, pl = o2(bank, sensor)
        run(t, code("P2080", 2 * i), (f"Exhaust gas temperature sensor, {en}", f"Czujnik temperatury spalin, {pl}"), ["rp", "int"])
    for i, (bank, actuator) in enumerate(((1, "A"), (1, "B"), (2, "A"), (2, "B"))):
        ben, bpl = BANK[bank]
        run(t, code("P2088", 2 * i), (f"Camshaft position actuator {actuator}, {ben}", f"Nastawnik położenia wałka rozrządu {actuator}, {bpl}"), ["clo", "chi"])
    for bank, start in ((1, "P2096"), (2, "P2098")):
        ben, bpl = BANK[bank]
        one(t, start, f"Post-catalyst fuel trim, {ben}: system too lean", f"Korekta paliwa za katalizatorem, {bpl}: mieszanka zbyt uboga")
        one(t, code(start, 1), f"Post-catalyst fuel trim, {ben}: system too rich", f"Korekta paliwa za katalizatorem, {bpl}: mieszanka zbyt bogata")


def p21(t):
    run(t, "P2100", ("Throttle actuator A control motor", "Silnik nastawnika przepustnicy A"), ["open", "rp", "lo", "hi"])
    each(t, "P2104", [
        ("Throttle actuator control: forced idle", "Sterowanie przepustnicą: wymuszony bieg jałowy"),
        ("Throttle actuator control: forced engine shutdown", "Sterowanie przepustnicą: wymuszone wyłączenie silnika"),
        ("Throttle actuator control: forced limited power", "Sterowanie przepustnicą: wymuszone ograniczenie mocy"),
        ("Throttle actuator control module: processor fault", "Moduł sterowania przepustnicą: usterka procesora"),
        ("Throttle actuator control module: performance problem", "Moduł sterowania przepustnicą: niewłaściwe działanie"),
        ("Throttle or pedal position sensor A: minimum stop performance", "Czujnik położenia przepustnicy lub pedału A: niewłaściwe położenie minimalne"),
        ("Throttle actuator control: forced limited engine speed", "Sterowanie przepustnicą: wymuszone ograniczenie obrotów"),
        ("Throttle actuator control: stuck open", "Sterowanie przepustnicą: zablokowana w pozycji otwartej"),
        ("Throttle actuator control: stuck closed", "Sterowanie przepustnicą: zablokowana w pozycji zamkniętej"),
    ])
    each(t, "P2113", [(f"Throttle or pedal position sensor {s}: minimum stop performance",
                       f"Czujnik położenia przepustnicy lub pedału {s}: niewłaściwe położenie minimalne") for s in "BCDEF"])
    one(t, "P2118", "Throttle actuator control motor current: range or performance problem", "Prąd silnika nastawnika przepustnicy: poza zakresem lub niewłaściwe działanie")
    one(t, "P2119", "Throttle actuator control throttle body: range or performance problem", "Korpus przepustnicy sterowanej: poza zakresem lub niewłaściwe działanie")
    for letter, start in zip("DEF", ("P2120", "P2125", "P2130")):
        run(t, start, (f"Throttle or pedal position sensor {letter}", f"Czujnik położenia przepustnicy lub pedału {letter}"), RUN5)
    pairs = (("A", "B"), ("A", "C"), ("B", "C"), ("D", "E"), ("D", "F"), ("E", "F"))
    each(t, "P2135", [(f"Throttle or pedal position sensor {a}/{b}: voltage correlation",
                       f"Czujniki położenia przepustnicy lub pedału {a}/{b}: brak korelacji napięć") for a, b in pairs])
    run(t, "P2141", ("Exhaust gas recirculation throttle control", "Sterowanie przepustnicą recyrkulacji spalin"), ["clo", "chi"])
    run(t, "P2143", ("Exhaust gas recirculation vent control", "Sterowanie odpowietrzeniem recyrkulacji spalin"), CTRL3)
    for i, group in enumerate("ABCD"):
        run(t, code("P2146", 3 * i), (f"Fuel injector group {group} supply voltage", f"Napięcie zasilania grupy wtryskiwaczy {group}"), ["open", "lov", "hiv"])
    run(t, "P2158", ("Vehicle speed sensor B", "Czujnik prędkości pojazdu B"), ["c", "rp", "lo", "int"])
    run(t, "P2169", ("Exhaust pressure regulator vent solenoid", "Elektrozawór odpowietrzenia regulatora ciśnienia spalin"), CTRL3)
    one(t, "P2162", "Vehicle speed sensor A/B correlation", "Korelacja czujników prędkości pojazdu A i B")
    each(t, "P2163", [(f"Throttle or pedal position sensor {s}: maximum stop performance",
                       f"Czujnik położenia przepustnicy lub pedału {s}: niewłaściwe położenie maksymalne") for s in "ABCDEF"])
    each(t, "P2172", [
        ("Throttle actuator control system: sudden high air flow detected", "Układ sterowania przepustnicą: wykryto nagły wzrost przepływu powietrza"),
        ("Throttle actuator control system: high air flow detected", "Układ sterowania przepustnicą: wykryto zbyt duży przepływ powietrza"),
        ("Throttle actuator control system: sudden low air flow detected", "Układ sterowania przepustnicą: wykryto nagły spadek przepływu powietrza"),
        ("Throttle actuator control system: low air flow detected", "Układ sterowania przepustnicą: wykryto zbyt mały przepływ powietrza"),
    ])
    one(t, "P2176", "Throttle actuator control system: idle position not learned", "Układ sterowania przepustnicą: położenie biegu jałowego nie zaadaptowane")
    for bank, start in ((1, "P2177"), (2, "P2179")):
        ben, bpl = BANK[bank]
        one(t, start, f"Fuel system too lean off idle, {ben}", f"Mieszanka zbyt uboga poza biegiem jałowym, {bpl}")
        one(t, code(start, 1), f"Fuel system too rich off idle, {ben}", f"Mieszanka zbyt bogata poza biegiem jałowym, {bpl}")
    one(t, "P2181", "Cooling system: performance problem", "Układ chłodzenia: niewłaściwe działanie")
    run(t, "P2182", ("Engine coolant temperature sensor 2", "Czujnik temperatury cieczy chłodzącej 2"), RUN5)
    for bank, start in ((1, "P2187"), (2, "P2189")):
        ben, bpl = BANK[bank]
        one(t, start, f"Fuel system too lean at idle, {ben}", f"Mieszanka zbyt uboga na biegu jałowym, {bpl}")
        one(t, code(start, 1), f"Fuel system too rich at idle, {ben}", f"Mieszanka zbyt bogata na biegu jałowym, {bpl}")
    for bank, start in ((1, "P2191"), (2, "P2193")):
        ben, bpl = BANK[bank]
        one(t, start, f"Fuel system too lean at higher load, {ben}", f"Mieszanka zbyt uboga przy wyższym obciążeniu, {bpl}")
        one(t, code(start, 1), f"Fuel system too rich at higher load, {ben}", f"Mieszanka zbyt bogata przy wyższym obciążeniu, {bpl}")
    one(t, "P2199", "Intake air temperature sensor 1/2 correlation", "Korelacja czujników temperatury powietrza dolotowego 1 i 2")


def oxygen_stuck(t):
    """Sensors whose signal stays lean or rich: sensor 1 from P2195, sensor 2 from P2270, sensor 3 from P2274."""
    for sensor, start in ((1, "P2195"), (2, "P2270"), (3, "P2274")):
        for i, bank in enumerate((1, 2)):
            en, pl = o2(bank, sensor)
            one(t, code(start, 2 * i), f"Oxygen sensor signal stuck lean, {en}", f"Sygnał sondy lambda stale ubogi, {pl}")
            one(t, code(start, 2 * i + 1), f"Oxygen sensor signal stuck rich, {en}", f"Sygnał sondy lambda stale bogaty, {pl}")


def p22(t):
    run(t, "P2200", ("NOx sensor, bank 1", "Czujnik NOx, rząd 1"), RUN5)
    run(t, "P2205", ("NOx sensor heater control, bank 1", "Sterowanie grzałką czujnika NOx, rząd 1"), CTRL3)
    run(t, "P2208", ("NOx sensor heater sense, bank 1", "Kontrola grzałki czujnika NOx, rząd 1"), RUN5)
    run(t, "P2213", ("NOx sensor, bank 2", "Czujnik NOx, rząd 2"), RUN5)
    run(t, "P2218", ("NOx sensor heater control, bank 2", "Sterowanie grzałką czujnika NOx, rząd 2"), CTRL3)
    run(t, "P2221", ("NOx sensor heater sense, bank 2", "Kontrola grzałki czujnika NOx, rząd 2"), RUN5)
    run(t, "P2226", ("Barometric pressure sensor A", "Czujnik ciśnienia atmosferycznego A"), RUN5)
    for i, (bank, sensor) in enumerate(O2_SENSORS):
        en, pl = o2(bank, sensor)
        one(t, code("P2231", i), f"Oxygen sensor signal circuit shorted to heater circuit, {en}", f"Obwód sygnału sondy lambda zwarty z obwodem grzałki, {pl}")
    for bank, start in ((1, "P2237"), (2, "P2240")):
        en, pl = o2(bank, 1)
        run(t, start, (f"Oxygen sensor positive current control, {en}", f"Sterowanie prądem dodatnim sondy lambda, {pl}"), ["open", "lov", "hiv"])
    for bank, start in ((1, "P2243"), (2, "P2247")):
        en, pl = o2(bank, 1)
        run(t, start, (f"Oxygen sensor reference voltage, {en}", f"Napięcie odniesienia sondy lambda, {pl}"), ["open", "perf", "lov", "hiv"])
    for bank, start in ((1, "P2251"), (2, "P2254")):
        en, pl = o2(bank, 1)
        run(t, start, (f"Oxygen sensor negative current control, {en}", f"Sterowanie prądem ujemnym sondy lambda, {pl}"), ["open", "lov", "hiv"])
    for i, s in enumerate("AB"):
        run(t, code("P2257", 2 * i), (f"Secondary air injection system control {s}", f"Sterowanie układem powietrza wtórnego {s}"), ["lov", "hiv"])
    each(t, "P2261", [
        ("Turbocharger or supercharger bypass valve: mechanical fault", "Zawór obejściowy turbosprężarki lub sprężarki: usterka mechaniczna"),
        ("Turbocharger or supercharger boost pressure not detected: mechanical fault", "Nie wykryto ciśnienia doładowania: usterka mechaniczna"),
        ("Turbocharger or supercharger boost system: performance problem", "Układ doładowania turbosprężarki lub sprężarki: niewłaściwe działanie"),
    ])
    run(t, "P2264", ("Water in fuel sensor", "Czujnik wody w paliwie"), RUN5)
    one(t, "P2269", "Water in fuel condition", "Woda w paliwie")
    one(t, "P2278", "Oxygen sensor signals swapped, bank 1 sensor 3 / bank 2 sensor 3", "Zamienione sygnały sond lambda, rząd 1 czujnik 3 / rząd 2 czujnik 3")
    each(t, "P2279", [
        ("Intake air system leak", "Nieszczelność układu dolotowego powietrza"),
        ("Air flow restriction or air leak between the air filter and the air flow sensor", "Zwężenie lub nieszczelność między filtrem powietrza a przepływomierzem"),
        ("Air leak between the air flow sensor and the throttle body", "Nieszczelność między przepływomierzem a przepustnicą"),
        ("Air leak between the throttle body and the intake valves", "Nieszczelność między przepustnicą a zaworami ssącymi"),
    ])
    run(t, "P2283", ("Injector control pressure sensor", "Czujnik ciśnienia sterującego wtryskiwaczy"), RUN5)
    each(t, "P2288", [
        ("Injector control pressure too high", "Ciśnienie sterujące wtryskiwaczy zbyt wysokie"),
        ("Injector control pressure too high with the engine off", "Ciśnienie sterujące wtryskiwaczy zbyt wysokie przy wyłączonym silniku"),
        ("Injector control pressure too low", "Ciśnienie sterujące wtryskiwaczy zbyt niskie"),
        ("Injector control pressure too low while cranking", "Ciśnienie sterujące wtryskiwaczy zbyt niskie podczas rozruchu"),
        ("Injector control pressure erratic", "Ciśnienie sterujące wtryskiwaczy niestabilne"),
        ("Fuel pressure regulator 2: performance problem", "Regulator ciśnienia paliwa 2: niewłaściwe działanie"),
    ])
    run(t, "P2294", ("Fuel pressure regulator 2 control", "Regulator ciśnienia paliwa 2 - sterowanie"), LOHI)
    one(t, "P2299", "Brake pedal position and accelerator pedal position incompatible", "Położenie pedału hamulca niezgodne z położeniem pedału przyspieszenia")
    for i, bank in enumerate((1, 2)):
        en, pl = o2(bank, 1)
        one(t, code("P2297", i), f"Oxygen sensor out of range during deceleration, {en}", f"Sonda lambda poza zakresem podczas hamowania silnikiem, {pl}")


def p23_p24(t):
    for i, letter in enumerate(COIL_LETTERS):
        start = code("P2300", 3 * i)
        each(t, start, [
            (f"Ignition coil {letter}: primary control circuit low", f"Cewka zapłonowa {letter}: niskie napięcie w obwodzie sterowania uzwojenia pierwotnego"),
            (f"Ignition coil {letter}: primary control circuit high", f"Cewka zapłonowa {letter}: wysokie napięcie w obwodzie sterowania uzwojenia pierwotnego"),
            (f"Ignition coil {letter}: secondary circuit fault", f"Cewka zapłonowa {letter}: usterka obwodu wtórnego"),
        ])
    for cyl in CYLINDERS:
        one(t, code("P2335", cyl), f"Cylinder {cyl}: above knock threshold", f"Cylinder {cyl}: przekroczony próg spalania stukowego")
    run(t, "P2400", ("Evaporative emission leak detection pump control", "Sterowanie pompą wykrywania wycieków oparów paliwa"), CTRL3)
    run(t, "P2403", ("Evaporative emission leak detection pump sense", "Obwód kontrolny pompy wykrywania wycieków oparów paliwa"), RUN5)
    run(t, "P2408", ("Fuel cap sensor or switch", "Czujnik lub włącznik korka wlewu paliwa"), RUN5)
    one(t, "P2413", "Exhaust gas recirculation system: performance problem", "Układ recyrkulacji spalin: niewłaściwe działanie")
    for i, bank in enumerate((1, 2)):
        en, pl = o2(bank, 1)
        one(t, code("P2414", i), f"Oxygen sensor exhaust sample error, {en}", f"Błąd próbki spalin sondy lambda, {pl}")
        ben, bpl = BANK[bank]
        one(t, code("P2416", i), f"Oxygen sensor signals swapped, {ben} sensor 2 / {ben} sensor 3",
            f"Zamienione sygnały sond lambda, {bpl} czujnik 2 / {bpl} czujnik 3")
    run(t, "P2418", ("Evaporative emission switching valve control", "Sterowanie zaworem przełączającym układu oparów paliwa"), CTRL3)
    each(t, "P2421", [
        ("Evaporative emission vent valve stuck open", "Zawór odpowietrzenia układu oparów paliwa zablokowany w pozycji otwartej"),
        ("Evaporative emission vent valve stuck closed", "Zawór odpowietrzenia układu oparów paliwa zablokowany w pozycji zamkniętej"),
        ("Hydrocarbon adsorption catalyst efficiency below threshold, bank 1", "Sprawność katalizatora adsorpcyjnego węglowodorów poniżej progu, rząd 1"),
        ("Hydrocarbon adsorption catalyst efficiency below threshold, bank 2", "Sprawność katalizatora adsorpcyjnego węglowodorów poniżej progu, rząd 2"),
    ])
    run(t, "P2425", ("Exhaust gas recirculation cooling valve control", "Sterowanie zaworem chłodzenia recyrkulacji spalin"), CTRL3)
    one(t, "P2428", "Exhaust gas temperature too high, bank 1", "Temperatura spalin zbyt wysoka, rząd 1")
    one(t, "P2429", "Exhaust gas temperature too high, bank 2", "Temperatura spalin zbyt wysoka, rząd 2")
    for bank, start in ((1, "P2430"), (2, "P2435")):
        ben, bpl = BANK[bank]
        run(t, start, (f"Secondary air injection flow or pressure sensor, {ben}", f"Czujnik przepływu lub ciśnienia powietrza wtórnego, {bpl}"), RUN5)
    for bank, start in ((1, "P2440"), (2, "P2442")):
        ben, bpl = BANK[bank]
        run(t, start, (f"Secondary air injection switching valve, {ben}", f"Zawór przełączający powietrza wtórnego, {bpl}"), ["stuckopen", "stuckclosed"])
    for bank, start in ((1, "P2444"), (2, "P2446")):
        ben, bpl = BANK[bank]
        each(t, start, [(f"Secondary air injection pump, {ben}: stuck on", f"Pompa powietrza wtórnego, {bpl}: zablokowana w pozycji włączonej"),
                        (f"Secondary air injection pump, {ben}: stuck off", f"Pompa powietrza wtórnego, {bpl}: zablokowana w pozycji wyłączonej")])
    for i, bank in enumerate((1, 2)):
        ben, bpl = BANK[bank]
        one(t, code("P2448", i), f"Secondary air injection system: high air flow, {ben}", f"Układ powietrza wtórnego: zbyt duży przepływ, {bpl}")
    run(t, "P2450", ("Evaporative emission switching valve", "Zawór przełączający układu oparów paliwa"), ["stuckopen", "stuckclosed"])
    run(t, "P2452", ("Diesel particulate filter pressure sensor A", "Czujnik ciśnienia filtra cząstek stałych A"), RUN5)
    each(t, "P2457", [
        ("Exhaust gas recirculation cooling system: performance problem", "Układ chłodzenia recyrkulacji spalin: niewłaściwe działanie"),
        ("Diesel particulate filter regeneration duration", "Czas regeneracji filtra cząstek stałych"),
        ("Diesel particulate filter regeneration frequency", "Częstotliwość regeneracji filtra cząstek stałych"),
    ])
    one(t, "P2463", "Diesel particulate filter: soot accumulation", "Filtr cząstek stałych: nadmierne nagromadzenie sadzy")


def p25_p26(t):
    each(t, "P2500", [
        ("Generator lamp or L-terminal circuit: low", "Obwód kontrolki lub zacisku L alternatora: niskie napięcie"),
        ("Generator lamp or L-terminal circuit: high", "Obwód kontrolki lub zacisku L alternatora: wysokie napięcie"),
        ("Charging system voltage: fault", "Napięcie ładowania: usterka"),
        ("Charging system voltage low", "Napięcie ładowania zbyt niskie"),
        ("Charging system voltage high", "Napięcie ładowania zbyt wysokie"),
    ])
    run(t, "P2505", ("Engine control module power input signal", "Sygnał zasilania modułu sterowania silnikiem"), RUN5)
    run(t, "P2510", ("Engine control module power relay sense", "Obwód kontrolny przekaźnika zasilania modułu silnika"), ["rp", "int"])
    run(t, "P2512", ("Event data recorder request", "Żądanie rejestratora zdarzeń"), ["open", "lo", "hi"])
    run(t, "P2515", ("Air conditioning refrigerant pressure sensor B", "Czujnik ciśnienia czynnika klimatyzacji B"), RUN4)
    run(t, "P2519", ("Air conditioning request A", "Żądanie klimatyzacji A"), LOHI)
    run(t, "P2522", ("Air conditioning request B", "Żądanie klimatyzacji B"), LOHI)
    run(t, "P2525", ("Vacuum reservoir pressure sensor", "Czujnik ciśnienia zbiornika podciśnienia"), RUN5)
    run(t, "P2530", ("Ignition switch run position", "Położenie zapłonu stacyjki"), LOHI)
    run(t, "P2533", ("Ignition switch run or start position", "Położenie zapłonu lub rozruchu stacyjki"), LOHI)
    run(t, "P2536", ("Ignition switch accessory position", "Położenie akcesoriów stacyjki"), LOHI)
    run(t, "P2539", ("Low pressure fuel system sensor", "Czujnik niskiego ciśnienia układu paliwowego"), RUN5)
    run(t, "P2556", ("Engine coolant level sensor or switch", "Czujnik lub włącznik poziomu cieczy chłodzącej"), RUN4)
    one(t, "P2560", "Engine coolant level low", "Zbyt niski poziom cieczy chłodzącej")
    one(t, "P2561", "Air conditioning control module requests the malfunction lamp", "Moduł klimatyzacji żąda włączenia kontrolki MIL")
    run(t, "P2544", ("Torque management request input signal A", "Sygnał wejściowy żądania zarządzania momentem A"), RUN4)
    run(t, "P2548", ("Torque management request input signal B", "Sygnał wejściowy żądania zarządzania momentem B"), RUN4)
    run(t, "P2552", ("Throttle or fuel inhibit", "Blokada przepustnicy lub paliwa"), RUN4)
    run(t, "P2567", ("Direct ozone reduction catalyst temperature sensor", "Czujnik temperatury katalizatora bezpośredniej redukcji ozonu"), RUN5)
    run(t, "P2578", ("Turbocharger or supercharger speed sensor", "Czujnik prędkości obrotowej turbosprężarki lub sprężarki"), RUN4)
    run(t, "P2562", ("Turbocharger boost control position sensor A", "Czujnik położenia sterowania doładowaniem A"), RUN5)
    run(t, "P2600", ("Coolant pump A", "Pompa cieczy chłodzącej A"), CTRL4)
    each(t, "P2604", [
        ("Intake air heater A: circuit range or performance problem", "Grzałka powietrza dolotowego A: obwód poza zakresem lub niewłaściwe działanie"),
        ("Intake air heater A: circuit open", "Grzałka powietrza dolotowego A: przerwa w obwodzie"),
        ("Intake air heater B: circuit range or performance problem", "Grzałka powietrza dolotowego B: obwód poza zakresem lub niewłaściwe działanie"),
        ("Intake air heater B: circuit low", "Grzałka powietrza dolotowego B: niskie napięcie w obwodzie"),
        ("Intake air heater B: circuit high", "Grzałka powietrza dolotowego B: wysokie napięcie w obwodzie"),
    ])
    one(t, "P2609", "Intake air heater system: performance problem", "Układ grzałki powietrza dolotowego: niewłaściwe działanie")
    one(t, "P2610", "Control module internal engine off timer: performance problem", "Wewnętrzny licznik czasu postoju modułu sterującego: niewłaściwe działanie")
    run(t, "P2611", ("Air conditioning refrigerant distribution valve control", "Sterowanie zaworem rozdziału czynnika klimatyzacji"), CTRL3)
    run(t, "P2614", ("Camshaft position signal output", "Wyjście sygnału położenia wałka rozrządu"), ["open", "lov", "hiv"])
    run(t, "P2617", ("Crankshaft position signal output", "Wyjście sygnału położenia wału korbowego"), ["open", "lov", "hiv"])
    run(t, "P2620", ("Throttle position output", "Wyjście sygnału położenia przepustnicy"), ["open", "lov", "hiv"])
    run(t, "P2623", ("Injector control pressure regulator", "Regulator ciśnienia sterującego wtryskiwaczy"), ["open", "lov", "hiv"])
    for bank, start in ((1, "P2626"), (2, "P2629")):
        en, pl = o2(bank, 1)
        run(t, start, (f"Oxygen sensor pumping current trim, {en}", f"Korekta prądu pompowania sondy lambda, {pl}"), ["open", "lov", "hiv"])
    run(t, "P2632", ("Fuel pump B control", "Sterowanie pompą paliwa B"), CTRL3)
    one(t, "P2635", "Fuel pump A: low flow or performance problem", "Pompa paliwa A: zbyt mały wydatek lub niewłaściwe działanie")
    one(t, "P2636", "Fuel transfer pump: insufficient flow", "Pompa przetłaczająca paliwa: niewystarczający przepływ")
    run(t, "P2637", ("Torque management feedback signal A", "Sygnał zwrotny zarządzania momentem A"), RUN5)
    run(t, "P2642", ("Torque management feedback signal B", "Sygnał zwrotny zarządzania momentem B"), RUN4)
    for i, (bank, arm) in enumerate(((1, "A"), (1, "B"), (2, "A"), (2, "B"))):
        ben, bpl = BANK[bank]
        run(t, code("P2646", 4 * i), (f"Rocker arm actuator {arm}, {ben}", f"Nastawnik dźwigienek zaworowych {arm}, {bpl}"),
            ["stuckoff", "stuckon", "clo", "chi"])
    # The second fuel shutoff valve and the fuel mode lamp of a vehicle that runs on two fuels.
    run(t, "P2665", ("Fuel shutoff valve B", "Zawór odcięcia paliwa B"), CTRL3)
    one(t, "P2668", "Fuel mode indicator lamp control circuit: fault", "Obwód sterowania kontrolki rodzaju paliwa: usterka")
    # Supply A is P0657-P0659; B follows the fuel mode lamp directly.
    for start, s in (("P2669", "B"), ("P2684", "C")):
        run(t, start, (f"Actuator supply voltage {s}", f"Napięcie zasilania nastawników {s}"), ["open", "lov", "hiv"])


def transmission_p27(t):
    each(t, "P2700", [(f"Transmission friction element {e}: apply time range or performance problem",
                       f"Element cierny skrzyni biegów {e}: czas załączania poza zakresem lub niewłaściwy") for e in "ABCDEF"])
    run(t, "P2706", ("Shift solenoid F", "Elektrozawór zmiany biegów F"), SOLENOID)
    one(t, "P2711", "Unexpected mechanical gear disengagement", "Nieoczekiwane mechaniczne wyłączenie biegu")
    one(t, "P2712", "Hydraulic power unit leakage", "Wyciek z hydraulicznego zespołu zasilającego")
    for start, s in (("P2713", "D"), ("P2722", "E"), ("P2731", "F"), ("P2807", "G"), ("P2816", "H")):
        comp = (f"Pressure control solenoid {s}", f"Elektrozawór regulacji ciśnienia {s}")
        run(t, start, comp, SOLENOID)
        run(t, code(start, 5), comp, CTRL4)
    run(t, "P2740", ("Transmission fluid temperature sensor B", "Czujnik temperatury oleju skrzyni biegów B"), RUN5)
    run(t, "P2745", ("Intermediate shaft speed sensor B", "Czujnik prędkości wałka pośredniego B"), SPEED4)
    run(t, "P2749", ("Intermediate shaft speed sensor C", "Czujnik prędkości wałka pośredniego C"), SPEED4)
    run(t, "P2753", ("Transmission fluid cooler control", "Sterowanie chłodnicą oleju skrzyni biegów"), CTRL3)
    run(t, "P2765", ("Input or turbine speed sensor B", "Czujnik prędkości wałka wejściowego lub turbiny B"), SPEED4)
    tcc = ("Torque converter clutch pressure control solenoid", "Elektrozawór regulacji ciśnienia sprzęgła przemiennika momentu")
    run(t, "P2756", tcc, SOLENOID)
    run(t, "P2761", tcc, ["cop", "crp", "chi", "clo"])  # high before low in this block
    run(t, "P2769", ("Torque converter clutch", "Sprzęgło przemiennika momentu"), ["lo", "hi"])
    run(t, "P2771", ("Four wheel drive low switch", "Przełącznik reduktora napędu 4x4"), RUN4)
    for start, en, pl in (("P2775", "Upshift switch", "Przełącznik zmiany biegu w górę"), ("P2779", "Downshift switch", "Przełącznik zmiany biegu w dół")):
        run(t, start, (en, pl), ["rp", "lo", "hi", "int"])
    each(t, "P2783", [
        ("Torque converter temperature too high", "Temperatura przemiennika momentu zbyt wysoka"),
        ("Input or turbine speed sensor A/B correlation", "Korelacja czujników prędkości wałka wejściowego A i B"),
        ("Clutch actuator temperature too high", "Temperatura siłownika sprzęgła zbyt wysoka"),
        ("Gear shift actuator temperature too high", "Temperatura siłownika zmiany biegów zbyt wysoka"),
        ("Clutch temperature too high", "Temperatura sprzęgła zbyt wysoka"),
        ("Automated manual shift: adaptive learning at its limit", "Zautomatyzowana skrzynia biegów: adaptacja na granicy zakresu"),
        ("Clutch adaptive learning at its limit", "Adaptacja sprzęgła na granicy zakresu"),
    ])
    run(t, "P2790", ("Gate select direction", "Kierunek wybieraka kulisy"), LOHI)
    run(t, "P2793", ("Gear shift direction", "Kierunek zmiany biegów"), LOHI)
    one(t, "P2796", "Auxiliary transmission fluid pump control circuit: fault", "Obwód sterowania pomocniczej pompy oleju skrzyni biegów: usterka")
    one(t, "P2797", "Auxiliary transmission fluid pump: performance problem", "Pomocnicza pompa oleju skrzyni biegów: niewłaściwe działanie")
    run(t, "P2800", ("Transmission range sensor B", "Czujnik zakresu skrzyni biegów B"), RUN5)
    one(t, "P2805", "Transmission range sensor A/B correlation", "Korelacja czujników zakresu skrzyni biegów A i B")
    one(t, "P2806", "Transmission range sensor alignment", "Ustawienie czujnika zakresu skrzyni biegów")


def hex_numbered_p2(t):
    """Exhaust after-treatment and mixture codes that later editions number in hex inside the decimal blocks."""
    for key, en, pl in (
            ("P203F", "Reductant level too low", "Poziom reduktora zbyt niski"),
            ("P207F", "Reductant quality: performance problem", "Jakość reduktora: niewłaściwa"),
            ("P20EE", "SCR NOx catalyst efficiency below threshold, bank 1", "Sprawność katalizatora SCR redukcji NOx poniżej progu, rząd 1"),
            ("P20EF", "SCR NOx catalyst efficiency below threshold, bank 2", "Sprawność katalizatora SCR redukcji NOx poniżej progu, rząd 2"),
            ("P219A", "Air-fuel ratio imbalance between cylinders, bank 1", "Nierównomierny skład mieszanki między cylindrami, rząd 1"),
            ("P219B", "Air-fuel ratio imbalance between cylinders, bank 2", "Nierównomierny skład mieszanki między cylindrami, rząd 2"),
            ("P242F", "Diesel particulate filter: ash accumulation", "Filtr cząstek stałych: nadmierne nagromadzenie popiołu"),
            ("P244A", "Diesel particulate filter differential pressure too low, bank 1", "Różnica ciśnień na filtrze cząstek stałych zbyt mała, rząd 1"),
            ("P244B", "Diesel particulate filter differential pressure too high, bank 1", "Różnica ciśnień na filtrze cząstek stałych zbyt duża, rząd 1"),
            ("P2BAD", "NOx emission limit exceeded: cause unknown", "Przekroczony limit emisji NOx: przyczyna nieznana")):
        one(t, key, en, pl)


def p2a(t):
    for i, (bank, sensor) in enumerate(O2_SENSORS):
        en, pl = o2(bank, sensor)
        one(t, code("P2A00", i), f"Oxygen sensor, {en}: circuit range or performance problem",
            f"Sonda lambda, {pl}: obwód poza zakresem lub niewłaściwe działanie")


def cylinder_deactivation_p34(t):
    one(t, "P3400", "Cylinder deactivation system, bank 1: fault", "Układ wyłączania cylindrów, rząd 1: usterka")
    valves = (("intake valve control", "sterowanie zaworem ssącym"), ("exhaust valve control", "sterowanie zaworem wydechowym"))
    for cyl in CYLINDERS:
        for v, (ven, vpl) in enumerate(valves):
            run(t, code("P3401", 8 * (cyl - 1) + 4 * v), (f"Cylinder {cyl} deactivation, {ven}", f"Wyłączanie cylindra {cyl}, {vpl}"),
                ["open", "perf", "lo", "hi"])
    one(t, "P3497", "Cylinder deactivation system, bank 2: fault", "Układ wyłączania cylindrów, rząd 2: usterka")


def families(t):
    p20(t)
    p21(t)
    oxygen_stuck(t)
    p22(t)
    p23_p24(t)
    p25_p26(t)
    transmission_p27(t)
    p2a(t)
    hex_numbered_p2(t)
    cylinder_deactivation_p34(t)
