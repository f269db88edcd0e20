"""Generic powertrain codes P00xx-P04xx: fuel and air metering, injectors,
ignition and misfire, auxiliary emission controls."""
from dtc_common import BANK, COIL_LETTERS, CTRL3, CTRL4, CYLINDERS, LOHI, O2_SENSORS, RUN4, RUN5, SPEED4, each, o2, one, run, code


def fuel_air_p00(t):
    run(t, "P0001", ("Fuel volume regulator", "Regulator ilości paliwa"), CTRL4)
    run(t, "P0005", ("Fuel shutoff valve A", "Zawór odcięcia paliwa A"), CTRL3)
    one(t, "P0008", "Engine position system, bank 1: performance problem", "Układ położenia silnika, rząd 1: niewłaściwe działanie")
    one(t, "P0009", "Engine position system, bank 2: performance problem", "Układ położenia silnika, rząd 2: niewłaściwe działanie")
    cams = (("P000A", "intake", "dolotowego", "A", 1), ("P000B", "exhaust", "wydechowego", "B", 1),
            ("P000C", "intake", "dolotowego", "A", 2), ("P000D", "exhaust", "wydechowego", "B", 2))
    for key, en, pl, s, bank in cams:
        ben, bpl = BANK[bank]
        one(t, key, f"Camshaft position, {en} {s}, {ben}: slow response", f"Położenie wałka rozrządu {pl} {s}, {bpl}: wolna reakcja")
    one(t, "P000E", "Fuel volume regulator control: learning limit exceeded", "Sterowanie regulatorem ilości paliwa: przekroczona granica adaptacji")
    one(t, "P000F", "Fuel system over-pressure relief valve activated", "Zadziałał zawór nadciśnieniowy układu paliwowego")
    for bank, start in ((1, "P0010"), (2, "P0020")):
        ben, bpl = BANK[bank]
        run(t, start, (f"Camshaft position actuator A, {ben}", f"Nastawnik położenia wałka rozrządu A, {bpl}"), ["c", "timing", "retard"])
        run(t, code(start, 3), (f"Camshaft position actuator B, {ben}", f"Nastawnik położenia wałka rozrządu B, {bpl}"), ["c", "timing", "retard"])
    for bank, start in ((1, "P0016"), (2, "P0018")):
        ben, bpl = BANK[bank]
        for i, s in enumerate("AB"):
            one(t, code(start, i), f"Crankshaft and camshaft position correlation, {ben} sensor {s}",
                f"Korelacja położenia wału korbowego i wałka rozrządu, {bpl} czujnik {s}")
    each(t, "P0026", [
        ("Intake valve control solenoid, bank 1: circuit range or performance problem", "Elektrozawór sterowania zaworami ssącymi, rząd 1: obwód poza zakresem lub niewłaściwe działanie"),
        ("Exhaust valve control solenoid, bank 1: circuit range or performance problem", "Elektrozawór sterowania zaworami wydechowymi, rząd 1: obwód poza zakresem lub niewłaściwe działanie"),
        ("Intake valve control solenoid, bank 2: circuit range or performance problem", "Elektrozawór sterowania zaworami ssącymi, rząd 2: obwód poza zakresem lub niewłaściwe działanie"),
        ("Exhaust valve control solenoid, bank 2: circuit range or performance problem", "Elektrozawór sterowania zaworami wydechowymi, rząd 2: obwód poza zakresem lub niewłaściwe działanie"),
    ])
    # Oxygen sensor heaters: control circuits and resistance.
    for (bank, sensor), start in zip(O2_SENSORS, ("P0030", "P0036", "P0042", "P0050", "P0056", "P0062")):
        en, pl = o2(bank, sensor)
        run(t, start, (f"Oxygen sensor heater control, {en}", f"Sterowanie grzałką sondy lambda, {pl}"), LOHI)
    for (bank, sensor), start in zip(O2_SENSORS, ("P0053", "P0054", "P0055", "P0059", "P0060", "P0061")):
        en, pl = o2(bank, sensor)
        one(t, start, f"Oxygen sensor heater resistance, {en}", f"Rezystancja grzałki sondy lambda, {pl}")
    bypass = ("Turbocharger or supercharger bypass valve control", "Sterowanie zaworem obejściowym turbosprężarki lub sprężarki")
    run(t, "P0033", bypass, LOHI)
    run(t, "P0039", bypass, ["rp"])
    one(t, "P0040", "Oxygen sensor signals swapped, bank 1 sensor 1 / bank 2 sensor 1", "Zamienione sygnały sond lambda, rząd 1 czujnik 1 / rząd 2 czujnik 1")
    one(t, "P0041", "Oxygen sensor signals swapped, bank 1 sensor 2 / bank 2 sensor 2", "Zamienione sygnały sond lambda, rząd 1 czujnik 2 / rząd 2 czujnik 2")
    run(t, "P0045", ("Turbocharger or supercharger boost control A", "Sterowanie doładowaniem turbosprężarki lub sprężarki A"), RUN4)
    one(t, "P0049", "Turbocharger or supercharger turbine over-speed", "Zbyt wysokie obroty turbiny turbosprężarki lub sprężarki")
    each(t, "P0065", [
        ("Air assisted injector control: range or performance problem", "Sterowanie wtryskiwaczem wspomaganym powietrzem: poza zakresem lub niewłaściwe działanie"),
        ("Air assisted injector control: circuit fault or circuit low", "Sterowanie wtryskiwaczem wspomaganym powietrzem: usterka obwodu lub niskie napięcie"),
        ("Air assisted injector control: circuit high", "Sterowanie wtryskiwaczem wspomaganym powietrzem: wysokie napięcie w obwodzie"),
        ("Manifold pressure or air flow and throttle position correlation", "Korelacja ciśnienia w kolektorze lub przepływu powietrza z położeniem przepustnicy"),
        ("Manifold pressure and barometric pressure correlation", "Korelacja ciśnienia w kolektorze z ciśnieniem atmosferycznym"),
    ])
    run(t, "P0070", ("Ambient air temperature sensor", "Czujnik temperatury otoczenia"), RUN5)
    for start, en, pl in (("P0075", "Intake valve control solenoid, bank 1", "Elektrozawór sterowania zaworami ssącymi, rząd 1"),
                          ("P0078", "Exhaust valve control solenoid, bank 1", "Elektrozawór sterowania zaworami wydechowymi, rząd 1"),
                          ("P0081", "Intake valve control solenoid, bank 2", "Elektrozawór sterowania zaworami ssącymi, rząd 2"),
                          ("P0084", "Exhaust valve control solenoid, bank 2", "Elektrozawór sterowania zaworami wydechowymi, rząd 2")):
        run(t, start, (en, pl), LOHI)
    each(t, "P0087", [
        ("Fuel rail or system pressure too low", "Ciśnienie w listwie lub układzie paliwowym zbyt niskie"),
        ("Fuel rail or system pressure too high", "Ciśnienie w listwie lub układzie paliwowym zbyt wysokie"),
        ("Fuel pressure regulator 1: performance problem", "Regulator ciśnienia paliwa 1: niewłaściwe działanie"),
    ])
    run(t, "P0090", ("Fuel pressure regulator 1 control", "Regulator ciśnienia paliwa 1 - sterowanie"), LOHI)
    one(t, "P0093", "Fuel system leak detected, large leak", "Wykryto duży wyciek w układzie paliwowym")
    one(t, "P0094", "Fuel system leak detected, small leak", "Wykryto mały wyciek w układzie paliwowym")
    run(t, "P0095", ("Intake air temperature sensor 2", "Czujnik temperatury powietrza dolotowego 2"), RUN5)


def fuel_air_p01(t):
    run(t, "P0100", ("Mass or volume air flow sensor A", "Przepływomierz powietrza A"), RUN5)
    run(t, "P0105", ("Manifold absolute pressure or barometric pressure sensor", "Czujnik ciśnienia bezwzględnego w kolektorze lub ciśnienia atmosferycznego"), RUN5)
    run(t, "P0110", ("Intake air temperature sensor 1", "Czujnik temperatury powietrza dolotowego 1"), RUN5)
    run(t, "P0115", ("Engine coolant temperature sensor 1", "Czujnik temperatury cieczy chłodzącej 1"), RUN5)
    run(t, "P0120", ("Throttle or pedal position sensor A", "Czujnik położenia przepustnicy lub pedału A"), RUN5)
    each(t, "P0125", [
        ("Coolant temperature too low for closed-loop fuel control", "Temperatura cieczy chłodzącej zbyt niska dla regulacji w pętli zamkniętej"),
        ("Coolant temperature too low for stable operation", "Temperatura cieczy chłodzącej zbyt niska dla stabilnej pracy"),
        ("Intake air temperature too high", "Temperatura powietrza dolotowego zbyt wysoka"),
        ("Coolant thermostat: coolant temperature below the regulating temperature", "Termostat: temperatura cieczy chłodzącej poniżej temperatury regulacji"),
        ("Barometric pressure too low", "Ciśnienie atmosferyczne zbyt niskie"),
    ])
    for (bank, sensor), start in zip(O2_SENSORS, ("P0130", "P0136", "P0142", "P0150", "P0156", "P0162")):
        en, pl = o2(bank, sensor)
        run(t, start, (f"Oxygen sensor, {en}", f"Sonda lambda, {pl}"), ["c", "lov", "hiv", "slow", "noact", "heater"])
    oxygen_response(t)
    one(t, "P0148", "Fuel delivery error", "Błąd dostarczania paliwa")
    one(t, "P0149", "Fuel timing error", "Błąd fazy wtrysku paliwa")
    one(t, "P0168", "Fuel temperature too high", "Temperatura paliwa zbyt wysoka")
    one(t, "P0169", "Incorrect fuel composition", "Nieprawidłowy skład paliwa")
    for bank, start in ((1, "P0170"), (2, "P0173")):
        ben, bpl = BANK[bank]
        each(t, start, [
            (f"Fuel trim, {ben}: fault", f"Korekta dawki paliwa, {bpl}: usterka"),
            (f"Fuel trim, {ben}: system too lean", f"Korekta dawki paliwa, {bpl}: mieszanka zbyt uboga"),
            (f"Fuel trim, {ben}: system too rich", f"Korekta dawki paliwa, {bpl}: mieszanka zbyt bogata"),
        ])
    run(t, "P0176", ("Fuel composition sensor", "Czujnik składu paliwa"), RUN4)
    run(t, "P0180", ("Fuel temperature sensor A", "Czujnik temperatury paliwa A"), RUN5)
    run(t, "P0185", ("Fuel temperature sensor B", "Czujnik temperatury paliwa B"), RUN5)
    run(t, "P0190", ("Fuel rail pressure sensor A", "Czujnik ciśnienia w listwie paliwowej A"), RUN5)
    run(t, "P0195", ("Engine oil temperature sensor", "Czujnik temperatury oleju silnikowego"), RUN5)


def oxygen_response(t):
    """Slow and delayed switching of the oxygen sensors, numbered in hex after P0139, P0149 and P0159: per sensor
    position bank 1 then bank 2, each rich to lean then lean to rich."""
    kinds = {"slow": ("slow response", "wolna reakcja"), "delayed": ("delayed response", "opóźniona reakcja")}
    ways = (("rich to lean", "z bogatej na ubogą"), ("lean to rich", "z ubogiej na bogatą"))
    # Only the last digit runs in hex (P013F is followed by P014A), so the codes are named one by one.
    groups = (("slow", 2, "P013A P013B P013C P013D"), ("delayed", 2, "P013E P013F P014A P014B"),
              ("slow", 1, "P014C P014D P014E P014F"), ("delayed", 1, "P015A P015B P015C P015D"))
    for kind, sensor, names in groups:
        ken, kpl = kinds[kind]
        keys = iter(names.split())
        for bank in (1, 2):
            en, pl = o2(bank, sensor)
            for wen, wpl in ways:
                one(t, next(keys), f"Oxygen sensor, {en}: {ken}, {wen}", f"Sonda lambda, {pl}: {kpl} przy przejściu {wpl}")


def injectors_p02(t):
    one(t, "P0200", "Injector circuit: open", "Obwód wtryskiwaczy: przerwa")
    for cyl in CYLINDERS:
        one(t, code("P0200", cyl), f"Injector circuit, cylinder {cyl}: open", f"Obwód wtryskiwacza, cylinder {cyl}: przerwa")
    each(t, "P0213", [
        ("Cold start injector 1: fault", "Wtryskiwacz rozruchowy 1: usterka"),
        ("Cold start injector 2: fault", "Wtryskiwacz rozruchowy 2: usterka"),
        ("Engine shutoff solenoid: fault", "Elektrozawór wyłączania silnika: usterka"),
        ("Injector or injection timing control circuit: fault", "Obwód sterowania fazą wtrysku: usterka"),
        ("Engine coolant over-temperature condition", "Przegrzanie cieczy chłodzącej silnika"),
        ("Transmission fluid over-temperature condition", "Przegrzanie oleju skrzyni biegów"),
        ("Engine over-speed condition", "Przekroczenie dopuszczalnych obrotów silnika"),
    ])
    run(t, "P0220", ("Throttle or pedal position sensor B", "Czujnik położenia przepustnicy lub pedału B"), RUN5)
    run(t, "P0225", ("Throttle or pedal position sensor C", "Czujnik położenia przepustnicy lub pedału C"), RUN5)
    each(t, "P0230", [
        ("Fuel pump primary circuit: fault", "Obwód pierwotny pompy paliwa: usterka"),
        ("Fuel pump secondary circuit: low", "Obwód wtórny pompy paliwa: niskie napięcie"),
        ("Fuel pump secondary circuit: high", "Obwód wtórny pompy paliwa: wysokie napięcie"),
        ("Fuel pump secondary circuit: intermittent", "Obwód wtórny pompy paliwa: sygnał przerywany"),
        ("Turbocharger or supercharger A: overboost condition", "Turbosprężarka lub sprężarka A: zbyt wysokie doładowanie"),
    ])
    run(t, "P0235", ("Turbocharger or supercharger boost sensor A", "Czujnik ciśnienia doładowania A"), RUN4)
    run(t, "P0239", ("Turbocharger or supercharger boost sensor B", "Czujnik ciśnienia doładowania B"), RUN4)
    run(t, "P0243", ("Turbocharger or supercharger wastegate solenoid A", "Elektrozawór upustowy turbosprężarki A"), RUN4)
    run(t, "P0247", ("Turbocharger or supercharger wastegate solenoid B", "Elektrozawór upustowy turbosprężarki B"), RUN4)
    run(t, "P0251", ("Injection pump fuel metering control A (cam, rotor or injector)", "Sterowanie dawkowaniem pompy wtryskowej A (krzywka, wirnik lub wtryskiwacz)"), RUN5)
    run(t, "P0256", ("Injection pump fuel metering control B (cam, rotor or injector)", "Sterowanie dawkowaniem pompy wtryskowej B (krzywka, wirnik lub wtryskiwacz)"), RUN5)
    for cyl in CYLINDERS:
        start = code("P0261", 3 * (cyl - 1))
        run(t, start, (f"Injector, cylinder {cyl}", f"Wtryskiwacz, cylinder {cyl}"), ["lo", "hi"])
        one(t, code(start, 2), f"Cylinder {cyl}: contribution or balance fault", f"Cylinder {cyl}: błąd udziału lub wyrównania")
    each(t, "P0297", [
        ("Vehicle over-speed condition", "Przekroczenie dopuszczalnej prędkości pojazdu"),
        ("Engine oil over-temperature condition", "Przegrzanie oleju silnikowego"),
        ("Turbocharger or supercharger A: underboost", "Turbosprężarka lub sprężarka A: zbyt niskie doładowanie"),
    ])
    one(t, "P026A", "Charge air cooler efficiency below threshold", "Sprawność chłodnicy powietrza doładowującego poniżej progu")


def ignition_p03(t):
    one(t, "P0300", "Random or multiple cylinder misfire detected", "Wykryto losowe lub wielokrotne wypadanie zapłonów")
    for cyl in CYLINDERS:
        one(t, code("P0300", cyl), f"Cylinder {cyl}: misfire detected", f"Cylinder {cyl}: wykryto wypadanie zapłonów")
    each(t, "P0313", [
        ("Misfire detected with low fuel", "Wypadanie zapłonów przy niskim poziomie paliwa"),
        ("Single cylinder misfire, cylinder not specified", "Wypadanie zapłonów w jednym, nieokreślonym cylindrze"),
        ("Crankshaft position system: variation not learned", "Układ położenia wału korbowego: odchyłki nie zaadaptowane"),
        ("Misfire detected on start-up (first 1000 revolutions)", "Wypadanie zapłonów po rozruchu (pierwsze 1000 obrotów)"),
        ("Rough road hardware not present", "Brak wyposażenia do wykrywania nierównej drogi"),
        ("Rough road sensor A signal circuit: fault", "Obwód sygnału czujnika nierównej drogi A: usterka"),
        ("Rough road sensor B: fault", "Czujnik nierównej drogi B: usterka"),
    ])
    run(t, "P0320", ("Ignition or distributor engine speed input", "Wejście prędkości obrotowej z zapłonu lub rozdzielacza"), SPEED4)
    one(t, "P0324", "Knock control system error", "Błąd układu regulacji spalania stukowego")
    run(t, "P0325", ("Knock sensor 1, bank 1 or single sensor", "Czujnik spalania stukowego 1, rząd 1 lub jedyny czujnik"), RUN5)
    run(t, "P0330", ("Knock sensor 2, bank 2", "Czujnik spalania stukowego 2, rząd 2"), RUN5)
    run(t, "P0335", ("Crankshaft position sensor A", "Czujnik położenia wału korbowego A"), RUN5)
    run(t, "P0340", ("Camshaft position sensor A, bank 1 or single sensor", "Czujnik położenia wałka rozrządu A, rząd 1 lub jedyny czujnik"), RUN5)
    run(t, "P0345", ("Camshaft position sensor A, bank 2", "Czujnik położenia wałka rozrządu A, rząd 2"), RUN5)
    one(t, "P0350", "Ignition coil primary or secondary circuit: fault", "Obwód pierwotny lub wtórny cewki zapłonowej: usterka")
    for i, letter in enumerate(COIL_LETTERS, 1):
        one(t, code("P0350", i), f"Ignition coil {letter} primary or secondary circuit: fault",
            f"Obwód pierwotny lub wtórny cewki zapłonowej {letter}: usterka")
    one(t, "P0363", "Misfire detected, fuelling disabled", "Wykryto wypadanie zapłonów, dawkowanie paliwa wyłączone")
    run(t, "P0365", ("Camshaft position sensor B, bank 1", "Czujnik położenia wałka rozrządu B, rząd 1"), RUN5)
    for start, s in (("P0370", "A"), ("P0375", "B")):
        run(t, start, (f"Timing reference high resolution signal {s}", f"Sygnał odniesienia fazy wysokiej rozdzielczości {s}"),
            ["fault", "many", "few", "erratic", "nopulse"])
    each(t, "P0380", [
        ("Glow plug or heater circuit A: fault", "Obwód świec żarowych lub grzałki A: usterka"),
        ("Glow plug or heater indicator circuit: fault", "Obwód kontrolki świec żarowych: usterka"),
        ("Glow plug or heater circuit B: fault", "Obwód świec żarowych lub grzałki B: usterka"),
        ("Glow plug control module: control circuit low", "Moduł sterowania świecami żarowymi: niskie napięcie w obwodzie sterowania"),
        ("Glow plug control module: control circuit high", "Moduł sterowania świecami żarowymi: wysokie napięcie w obwodzie sterowania"),
    ])
    run(t, "P0385", ("Crankshaft position sensor B", "Czujnik położenia wału korbowego B"), RUN5)
    run(t, "P0390", ("Camshaft position sensor B, bank 2", "Czujnik położenia wałka rozrządu B, rząd 2"), RUN5)


def emissions_p04(t):
    each(t, "P0400", [
        ("Exhaust gas recirculation flow: fault", "Przepływ recyrkulacji spalin: usterka"),
        ("Exhaust gas recirculation flow insufficient", "Niewystarczający przepływ recyrkulacji spalin"),
        ("Exhaust gas recirculation flow excessive", "Nadmierny przepływ recyrkulacji spalin"),
    ])
    run(t, "P0403", ("Exhaust gas recirculation control", "Sterowanie recyrkulacją spalin"), ["c", "rp"])
    run(t, "P0405", ("Exhaust gas recirculation sensor A", "Czujnik recyrkulacji spalin A"), ["lo", "hi"])
    run(t, "P0407", ("Exhaust gas recirculation sensor B", "Czujnik recyrkulacji spalin B"), ["lo", "hi"])
    one(t, "P0409", "Exhaust gas recirculation sensor A: circuit fault", "Czujnik recyrkulacji spalin A: usterka obwodu")
    each(t, "P0410", [
        ("Secondary air injection system: fault", "Układ wtrysku powietrza wtórnego: usterka"),
        ("Secondary air injection system: incorrect flow detected", "Układ wtrysku powietrza wtórnego: nieprawidłowy przepływ"),
        ("Secondary air injection switching valve A: circuit fault", "Zawór przełączający powietrza wtórnego A: usterka obwodu"),
        ("Secondary air injection switching valve A: circuit open", "Zawór przełączający powietrza wtórnego A: przerwa w obwodzie"),
        ("Secondary air injection switching valve A: circuit shorted", "Zawór przełączający powietrza wtórnego A: zwarcie w obwodzie"),
        ("Secondary air injection switching valve B: circuit fault", "Zawór przełączający powietrza wtórnego B: usterka obwodu"),
        ("Secondary air injection switching valve B: circuit open", "Zawór przełączający powietrza wtórnego B: przerwa w obwodzie"),
        ("Secondary air injection switching valve B: circuit shorted", "Zawór przełączający powietrza wtórnego B: zwarcie w obwodzie"),
        ("Secondary air injection relay A: circuit fault", "Przekaźnik powietrza wtórnego A: usterka obwodu"),
        ("Secondary air injection relay B: circuit fault", "Przekaźnik powietrza wtórnego B: usterka obwodu"),
    ])
    for bank, start in ((1, "P0420"), (2, "P0430")):
        ben, bpl = BANK[bank]
        each(t, start, [
            (f"Catalyst system efficiency below threshold, {ben}", f"Sprawność katalizatora poniżej progu, {bpl}"),
            (f"Warm-up catalyst efficiency below threshold, {ben}", f"Sprawność katalizatora rozruchowego poniżej progu, {bpl}"),
            (f"Main catalyst efficiency below threshold, {ben}", f"Sprawność katalizatora głównego poniżej progu, {bpl}"),
            (f"Heated catalyst efficiency below threshold, {ben}", f"Sprawność katalizatora podgrzewanego poniżej progu, {bpl}"),
            (f"Heated catalyst temperature below threshold, {ben}", f"Temperatura katalizatora podgrzewanego poniżej progu, {bpl}"),
        ])
        run(t, code(start, 5), (f"Catalyst temperature sensor, {ben}", f"Czujnik temperatury katalizatora, {bpl}"), RUN4)
        one(t, code(start, 9), f"Catalyst heater control circuit, {ben}: fault", f"Obwód sterowania grzałki katalizatora, {bpl}: usterka")
    each(t, "P0440", [
        ("Evaporative emission system: fault", "Układ emisji oparów paliwa: usterka"),
        ("Evaporative emission system: incorrect purge flow", "Układ emisji oparów paliwa: nieprawidłowy przepływ przedmuchu"),
        ("Evaporative emission system: small leak detected", "Układ emisji oparów paliwa: wykryto mały wyciek"),
        ("Evaporative emission purge control valve: circuit fault", "Zawór przedmuchu układu oparów paliwa: usterka obwodu"),
        ("Evaporative emission purge control valve: circuit open", "Zawór przedmuchu układu oparów paliwa: przerwa w obwodzie"),
        ("Evaporative emission purge control valve: circuit shorted", "Zawór przedmuchu układu oparów paliwa: zwarcie w obwodzie"),
        ("Evaporative emission vent control: circuit fault", "Sterowanie odpowietrzeniem układu oparów paliwa: usterka obwodu"),
        ("Evaporative emission vent control: circuit open", "Sterowanie odpowietrzeniem układu oparów paliwa: przerwa w obwodzie"),
        ("Evaporative emission vent control: circuit shorted", "Sterowanie odpowietrzeniem układu oparów paliwa: zwarcie w obwodzie"),
        ("Evaporative emission vent valve or solenoid: circuit fault", "Zawór odpowietrzenia układu oparów paliwa: usterka obwodu"),
    ])
    run(t, "P0450", ("Evaporative emission pressure sensor", "Czujnik ciśnienia układu oparów paliwa"), RUN5)
    each(t, "P0455", [
        ("Evaporative emission system: large leak detected", "Układ emisji oparów paliwa: wykryto duży wyciek"),
        ("Evaporative emission system: very small leak detected", "Układ emisji oparów paliwa: wykryto bardzo mały wyciek"),
        ("Evaporative emission system: leak detected, fuel cap loose or off", "Układ emisji oparów paliwa: wyciek, luźny lub brak korka wlewu"),
        ("Evaporative emission purge control valve: circuit low", "Zawór przedmuchu układu oparów paliwa: niskie napięcie w obwodzie"),
        ("Evaporative emission purge control valve: circuit high", "Zawór przedmuchu układu oparów paliwa: wysokie napięcie w obwodzie"),
    ])
    run(t, "P0460", ("Fuel level sensor A", "Czujnik poziomu paliwa A"), RUN5)
    run(t, "P0465", ("Evaporative emission purge flow sensor", "Czujnik przepływu przedmuchu oparów paliwa"), RUN5)
    run(t, "P0470", ("Exhaust pressure sensor A", "Czujnik ciśnienia spalin A"), RUN5)
    run(t, "P0475", ("Exhaust pressure control valve A", "Zawór regulacji ciśnienia spalin A"), RUN5)
    each(t, "P0480", [
        ("Cooling fan 1 control circuit: fault", "Obwód sterowania wentylatora chłodnicy 1: usterka"),
        ("Cooling fan 2 control circuit: fault", "Obwód sterowania wentylatora chłodnicy 2: usterka"),
        ("Cooling fan 3 control circuit: fault", "Obwód sterowania wentylatora chłodnicy 3: usterka"),
        ("Cooling fan rationality check: fault", "Test wiarygodności wentylatora chłodnicy: usterka"),
        ("Cooling fan circuit: over current", "Obwód wentylatora chłodnicy: przeciążenie prądowe"),
        ("Cooling fan power or ground circuit: fault", "Obwód zasilania lub masy wentylatora chłodnicy: usterka"),
        ("Exhaust gas recirculation sensor B: circuit fault", "Czujnik recyrkulacji spalin B: usterka obwodu"),
    ])
    run(t, "P0487", ("Exhaust gas recirculation throttle position control", "Sterowanie przepustnicą recyrkulacji spalin"), ["c", "rp"])
    run(t, "P0489", ("Exhaust gas recirculation A control", "Sterowanie recyrkulacją spalin A"), ["lo", "hi"])
    each(t, "P0491", [
        ("Secondary air injection system, bank 1: insufficient flow", "Układ wtrysku powietrza wtórnego, rząd 1: niewystarczający przepływ"),
        ("Secondary air injection system, bank 2: insufficient flow", "Układ wtrysku powietrza wtórnego, rząd 2: niewystarczający przepływ"),
        ("Fan over-speed (clutch locked)", "Zbyt wysokie obroty wentylatora (zablokowane sprzęgło)"),
        ("Fan speed too low", "Zbyt niskie obroty wentylatora"),
        ("Fan speed too high", "Zbyt wysokie obroty wentylatora"),
        ("Evaporative emission system: high purge flow", "Układ emisji oparów paliwa: nadmierny przepływ przedmuchu"),
        ("Evaporative emission system: low purge flow", "Układ emisji oparów paliwa: zbyt mały przepływ przedmuchu"),
        ("Evaporative emission vent control: circuit low", "Sterowanie odpowietrzeniem układu oparów paliwa: niskie napięcie w obwodzie"),
        ("Evaporative emission vent control: circuit high", "Sterowanie odpowietrzeniem układu oparów paliwa: wysokie napięcie w obwodzie"),
    ])
    # Numbered in hex inside the block.
    for key, en, pl in (
            ("P043E", "Evaporative emission leak detection reference orifice: low flow",
             "Kalibrowany otwór odniesienia wykrywania wycieków oparów paliwa: zbyt mały przepływ"),
            ("P043F", "Evaporative emission leak detection reference orifice: high flow",
             "Kalibrowany otwór odniesienia wykrywania wycieków oparów paliwa: zbyt duży przepływ"),
            ("P04DB", "Crankcase ventilation system disconnected", "Układ odpowietrzenia skrzyni korbowej odłączony")):
        one(t, key, en, pl)


def families(t):
    fuel_air_p00(t)
    fuel_air_p01(t)
    injectors_p02(t)
    ignition_p03(t)
    emissions_p04(t)
