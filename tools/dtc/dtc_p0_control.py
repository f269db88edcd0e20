"""Generic powertrain codes P05xx-P06xx and P0Axx: vehicle speed, idle
control and auxiliary inputs, control modules and outputs, hybrid drive."""
from dtc_common import CTRL3, CTRL4, CYLINDERS, LOHI, RUN4, RUN5, SPEED4, code, each, hex_keys, one, run, run_at


def inputs_p05(t):
    run(t, "P0500", ("Vehicle speed sensor A", "Czujnik prędkości pojazdu A"), ["c", "rp", "lo", "int"])
    each(t, "P0504", [
        ("Brake switch A/B correlation", "Korelacja włączników hamulca A i B"),
        ("Idle air control system: fault", "Układ regulacji biegu jałowego: usterka"),
        ("Idle air control system: speed lower than expected", "Układ regulacji biegu jałowego: obroty niższe od oczekiwanych"),
        ("Idle air control system: speed higher than expected", "Układ regulacji biegu jałowego: obroty wyższe od oczekiwanych"),
        ("Idle air control system: circuit low", "Układ regulacji biegu jałowego: niskie napięcie w obwodzie"),
        ("Idle air control system: circuit high", "Układ regulacji biegu jałowego: wysokie napięcie w obwodzie"),
        ("Closed throttle position switch: fault", "Włącznik zamkniętej przepustnicy: usterka"),
        ("Idle air control circuit: fault", "Obwód regulacji biegu jałowego: usterka"),
        ("Starter request circuit: fault", "Obwód żądania rozrusznika: usterka"),
        ("Invalid immobiliser key", "Nieprawidłowy klucz immobilizera"),
        ("Battery temperature sensor: circuit range or performance problem", "Czujnik temperatury akumulatora: obwód poza zakresem lub niewłaściwe działanie"),
        ("Battery temperature sensor: circuit fault", "Czujnik temperatury akumulatora: usterka obwodu"),
        ("Battery temperature sensor: circuit low", "Czujnik temperatury akumulatora: niskie napięcie w obwodzie"),
        ("Battery temperature sensor: circuit high", "Czujnik temperatury akumulatora: wysokie napięcie w obwodzie"),
        ("Idle air control circuit: intermittent", "Obwód regulacji biegu jałowego: sygnał przerywany"),
        ("Idle air control system: performance problem", "Układ regulacji biegu jałowego: niewłaściwe działanie"),
    ])
    run(t, "P0520", ("Engine oil pressure sensor or switch", "Czujnik lub włącznik ciśnienia oleju"), RUN4)
    one(t, "P0524", "Engine oil pressure too low", "Ciśnienie oleju silnikowego zbyt niskie")
    one(t, "P0525", "Cruise control servo control circuit: range or performance problem", "Obwód sterowania serwomechanizmu tempomatu: poza zakresem lub niewłaściwe działanie")
    run(t, "P0526", ("Fan speed sensor", "Czujnik prędkości wentylatora"), SPEED4)
    run(t, "P0530", ("Air conditioning refrigerant pressure sensor A", "Czujnik ciśnienia czynnika klimatyzacji A"), RUN4)
    one(t, "P0534", "Air conditioning refrigerant charge loss", "Ubytek czynnika chłodniczego klimatyzacji")
    run(t, "P0535", ("Air conditioning evaporator temperature sensor", "Czujnik temperatury parownika klimatyzacji"), RUN5)
    run(t, "P0540", ("Intake air heater A", "Grzałka powietrza dolotowego A"), LOHI + ["open"])
    for start, where_en, where_pl in (("P0544", "bank 1 sensor 1", "rząd 1 czujnik 1"), ("P0547", "bank 2 sensor 1", "rząd 2 czujnik 1")):
        run(t, start, (f"Exhaust gas temperature sensor, {where_en}", f"Czujnik temperatury spalin, {where_pl}"), LOHI)
    run(t, "P0550", ("Power steering pressure sensor or switch", "Czujnik lub włącznik ciśnienia wspomagania kierownicy"), RUN5)
    run(t, "P0555", ("Brake booster pressure sensor", "Czujnik ciśnienia wspomagania hamulców"), RUN5)
    each(t, "P0560", [
        ("System voltage: fault", "Napięcie instalacji: usterka"),
        ("System voltage unstable", "Napięcie instalacji niestabilne"),
        ("System voltage low", "Napięcie instalacji zbyt niskie"),
        ("System voltage high", "Napięcie instalacji zbyt wysokie"),
        ("Cruise control multi-function input A: circuit fault", "Wielofunkcyjne wejście tempomatu A: usterka obwodu"),
    ])
    signals = (("on", "włączenia"), ("off", "wyłączenia"), ("resume", "wznowienia"), ("set", "ustawienia"), ("coast", "zwalniania"), ("accelerate", "przyspieszania"))
    each(t, "P0565", [(f"Cruise control {en} signal: fault", f"Sygnał {pl} tempomatu: usterka") for en, pl in signals])
    run(t, "P0571", ("Brake switch A", "Włącznik hamulca A"), LOHI)
    one(t, "P0574", "Cruise control system: vehicle speed too high", "Tempomat: prędkość pojazdu zbyt wysoka")
    run(t, "P0575", ("Cruise control input", "Wejście tempomatu"), LOHI)
    each(t, "P0578", [
        ("Cruise control multi-function input A: circuit stuck", "Wielofunkcyjne wejście tempomatu A: sygnał niezmienny"),
        ("Cruise control multi-function input A: circuit range or performance problem", "Wielofunkcyjne wejście tempomatu A: obwód poza zakresem lub niewłaściwe działanie"),
        ("Cruise control multi-function input A: circuit low", "Wielofunkcyjne wejście tempomatu A: niskie napięcie w obwodzie"),
        ("Cruise control multi-function input A: circuit high", "Wielofunkcyjne wejście tempomatu A: wysokie napięcie w obwodzie"),
    ])
    run(t, "P0582", ("Cruise control vacuum control", "Sterowanie podciśnieniem tempomatu"), CTRL3)
    one(t, "P0585", "Cruise control multi-function input A/B correlation", "Korelacja wielofunkcyjnych wejść tempomatu A i B")
    run(t, "P0586", ("Cruise control vent control", "Sterowanie odpowietrzeniem tempomatu"), CTRL3)
    each(t, "P0589", [
        ("Cruise control multi-function input B: circuit fault", "Wielofunkcyjne wejście tempomatu B: usterka obwodu"),
        ("Cruise control multi-function input B: circuit stuck", "Wielofunkcyjne wejście tempomatu B: sygnał niezmienny"),
        ("Cruise control multi-function input B: circuit range or performance problem", "Wielofunkcyjne wejście tempomatu B: obwód poza zakresem lub niewłaściwe działanie"),
        ("Cruise control multi-function input B: circuit low", "Wielofunkcyjne wejście tempomatu B: niskie napięcie w obwodzie"),
        ("Cruise control multi-function input B: circuit high", "Wielofunkcyjne wejście tempomatu B: wysokie napięcie w obwodzie"),
    ])
    run(t, "P0594", ("Cruise control servo control", "Sterowanie serwomechanizmem tempomatu"), CTRL3)
    run(t, "P0597", ("Thermostat heater control", "Sterowanie grzałką termostatu"), CTRL3)
    # Cold-start emission strategy checks, numbered in hex after P0509.
    for key, en, pl in (
            ("P050A", "Cold start idle air control system: performance problem", "Układ regulacji biegu jałowego przy zimnym rozruchu: niewłaściwe działanie"),
            ("P050B", "Cold start ignition timing: performance problem", "Kąt wyprzedzenia zapłonu przy zimnym rozruchu: niewłaściwe działanie"),
            ("P050E", "Cold start engine exhaust temperature too low", "Temperatura spalin przy zimnym rozruchu zbyt niska")):
        one(t, key, en, pl)


def modules_p06(t):
    each(t, "P0600", [
        ("Serial communication link: fault", "Łącze komunikacji szeregowej: usterka"),
        ("Control module: internal memory checksum error", "Moduł sterujący: błąd sumy kontrolnej pamięci"),
        ("Control module: programming error", "Moduł sterujący: błąd programowania"),
        ("Control module: keep-alive memory error", "Moduł sterujący: błąd pamięci podtrzymywanej"),
        ("Control module: random access memory error", "Moduł sterujący: błąd pamięci RAM"),
        ("Control module: read only memory error", "Moduł sterujący: błąd pamięci ROM"),
        ("Control module: processor fault", "Moduł sterujący: usterka procesora"),
        ("Control module: performance problem", "Moduł sterujący: niewłaściwe działanie"),
        ("Control module vehicle speed sensor output A: fault", "Wyjście sygnału prędkości pojazdu A modułu sterującego: usterka"),
        ("Control module vehicle speed sensor output B: fault", "Wyjście sygnału prędkości pojazdu B modułu sterującego: usterka"),
        ("Control module: vehicle options error", "Moduł sterujący: błąd wariantu wyposażenia pojazdu"),
        ("Fuel injector control module: performance problem", "Moduł sterowania wtryskiwaczami: niewłaściwe działanie"),
        ("Fuel injector control module relay control: fault", "Sterowanie przekaźnikiem modułu wtryskiwaczy: usterka"),
        ("Transmission control module: processor fault", "Moduł sterowania skrzynią biegów: usterka procesora"),
        ("Engine and transmission control modules incompatible", "Moduły sterowania silnikiem i skrzynią biegów niezgodne"),
        ("Starter relay: circuit fault", "Przekaźnik rozrusznika: usterka obwodu"),
        ("Starter relay: circuit low", "Przekaźnik rozrusznika: niski sygnał w obwodzie"),
        ("Starter relay: circuit high", "Przekaźnik rozrusznika: wysoki sygnał w obwodzie"),
        ("Alternative fuel control module: keep-alive memory error", "Moduł sterowania paliwem alternatywnym: błąd pamięci podtrzymywanej"),
        ("Alternative fuel control module: RAM or ROM error", "Moduł sterowania paliwem alternatywnym: błąd pamięci RAM lub ROM"),
        ("Generator control circuit: fault", "Obwód sterowania alternatora: usterka"),
        ("Generator lamp L control circuit: fault", "Obwód sterowania kontrolki alternatora: usterka"),
        ("Generator field F control circuit: fault", "Obwód sterowania wzbudzenia alternatora: usterka"),
        ("Generator lamp control circuit: fault", "Obwód kontrolki alternatora: usterka"),
        ("Fuel cap lamp control circuit: fault", "Obwód kontrolki korka wlewu paliwa: usterka"),
        ("Generator field terminal circuit: low", "Obwód zacisku wzbudzenia alternatora: niskie napięcie"),
        ("Generator field terminal circuit: high", "Obwód zacisku wzbudzenia alternatora: wysokie napięcie"),
        ("Fuel pump A control circuit: open", "Obwód sterowania pompy paliwa A: przerwa"),
        ("Fuel pump A control circuit: low", "Obwód sterowania pompy paliwa A: niskie napięcie"),
        ("Fuel pump A control circuit: high", "Obwód sterowania pompy paliwa A: wysokie napięcie"),
        ("Vehicle identification number not programmed or mismatched (engine control module)", "Numer VIN nie zaprogramowany lub niezgodny (moduł sterowania silnikiem)"),
        ("Vehicle identification number not programmed or mismatched (transmission control module)", "Numer VIN nie zaprogramowany lub niezgodny (moduł sterowania skrzynią biegów)"),
        ("Odometer not programmed (engine control module)", "Licznik przebiegu nie zaprogramowany (moduł sterowania silnikiem)"),
        ("Immobiliser key not programmed", "Klucz immobilizera nie zaprogramowany"),
        ("Control module internal temperature too high", "Temperatura wewnętrzna modułu sterującego zbyt wysoka"),
        ("Power steering control circuit: fault", "Obwód sterowania wspomagania kierownicy: usterka"),
        ("Power steering control circuit: low", "Obwód sterowania wspomagania kierownicy: niskie napięcie"),
        ("Power steering control circuit: high", "Obwód sterowania wspomagania kierownicy: wysokie napięcie"),
        ("Throttle actuator control, bank 1: range or performance problem", "Sterowanie nastawnikiem przepustnicy, rząd 1: poza zakresem lub niewłaściwe działanie"),
        ("Throttle actuator control, bank 2: range or performance problem", "Sterowanie nastawnikiem przepustnicy, rząd 2: poza zakresem lub niewłaściwe działanie"),
        ("Intake air heater control circuit: fault", "Obwód sterowania grzałki powietrza dolotowego: usterka"),
    ])
    # The control module's self-checks, numbered in hex after P0609, P0619 and P0629.
    for key, en, pl in (
            ("P060A", "Control module: monitoring processor performance problem", "Moduł sterujący: niewłaściwe działanie procesora nadzorującego"),
            ("P060B", "Control module: analogue-to-digital conversion performance problem", "Moduł sterujący: niewłaściwe działanie przetwarzania analogowo-cyfrowego"),
            ("P060C", "Control module: main processor performance problem", "Moduł sterujący: niewłaściwe działanie procesora głównego"),
            ("P060D", "Control module: accelerator pedal position performance problem", "Moduł sterujący: niewłaściwe przetwarzanie położenia pedału przyspieszenia"),
            ("P061A", "Control module: torque performance problem", "Moduł sterujący: niewłaściwe przetwarzanie momentu obrotowego"),
            ("P061B", "Control module: torque calculation performance problem", "Moduł sterujący: niewłaściwe obliczanie momentu obrotowego"),
            ("P061C", "Control module: engine speed performance problem", "Moduł sterujący: niewłaściwe przetwarzanie prędkości obrotowej silnika"),
            ("P062B", "Control module: fuel injector control performance problem", "Moduł sterujący: niewłaściwe sterowanie wtryskiwaczami"),
            ("P062F", "Control module: EEPROM error", "Moduł sterujący: błąd pamięci EEPROM")):
        one(t, key, en, pl)
    oil_pressure = ("Engine oil pressure control", "Sterowanie ciśnieniem oleju silnikowego")
    run_at(t, ["P06DA", "P06DB", "P06DC"], oil_pressure, CTRL3)
    one(t, "P06DD", "Engine oil pressure control: stuck off", "Sterowanie ciśnieniem oleju silnikowego: zablokowane w pozycji wyłączonej")
    one(t, "P06DE", "Engine oil pressure control: stuck on", "Sterowanie ciśnieniem oleju silnikowego: zablokowane w pozycji włączonej")
    for start, s in (("P0641", "A"), ("P0651", "B"), ("P0697", "C")):
        run(t, start, (f"Sensor reference voltage {s}", f"Napięcie odniesienia czujników {s}"), ["open", "lov", "hiv"])
    each(t, "P0644", [
        ("Driver display serial communication circuit: fault", "Obwód komunikacji szeregowej wyświetlacza kierowcy: usterka"),
        ("Air conditioning clutch relay control circuit: fault", "Obwód sterowania przekaźnika sprzęgła klimatyzacji: usterka"),
        ("Air conditioning clutch relay control circuit: low", "Obwód sterowania przekaźnika sprzęgła klimatyzacji: niskie napięcie"),
        ("Air conditioning clutch relay control circuit: high", "Obwód sterowania przekaźnika sprzęgła klimatyzacji: wysokie napięcie"),
        ("Immobiliser lamp control circuit: fault", "Obwód sterowania kontrolki immobilizera: usterka"),
        ("Speed control lamp control circuit: fault", "Obwód sterowania kontrolki tempomatu: usterka"),
        ("Malfunction indicator lamp control circuit: fault", "Obwód sterowania kontrolki MIL: usterka"),
    ])
    each(t, "P0654", [
        ("Engine speed output circuit: fault", "Obwód wyjściowy prędkości obrotowej silnika: usterka"),
        ("Engine hot lamp output control circuit: fault", "Obwód kontrolki przegrzania silnika: usterka"),
        ("Fuel level output circuit: fault", "Obwód wyjściowy poziomu paliwa: usterka"),
    ])
    run(t, "P0657", ("Actuator supply voltage A", "Napięcie zasilania nastawników A"), ["open", "lov", "hiv"])
    for bank, start in ((1, "P0660"), (2, "P0663")):
        run(t, start, (f"Intake manifold tuning valve control, bank {bank}", f"Sterowanie zaworem strojenia kolektora dolotowego, rząd {bank}"), ["open", "lov", "hiv"])
    run(t, "P0666", ("Control module internal temperature sensor", "Czujnik temperatury wewnętrznej modułu sterującego"), RUN4)
    one(t, "P0670", "Glow plug control module circuit: fault", "Obwód modułu sterowania świecami żarowymi: usterka")
    for cyl in CYLINDERS:
        one(t, code("P0670", cyl), f"Glow plug circuit, cylinder {cyl}: fault", f"Obwód świecy żarowej, cylinder {cyl}: usterka")
    one(t, "P0683", "Glow plug control module to engine control module communication circuit: fault", "Obwód komunikacji modułu świec żarowych z modułem silnika: usterka")
    one(t, "P0684", "Glow plug control module to engine control module communication circuit: range or performance problem", "Obwód komunikacji modułu świec żarowych z modułem silnika: poza zakresem lub niewłaściwe działanie")
    run(t, "P0685", ("Control module power relay control", "Sterowanie przekaźnikiem zasilania modułu"), ["open", "lov", "hiv"])
    run(t, "P0688", ("Control module power relay sense", "Obwód kontrolny przekaźnika zasilania modułu"), ["open", "lov", "hiv"])
    for fan, start in ((1, "P0691"), (2, "P0693"), (3, "P0695")):
        run(t, start, (f"Cooling fan {fan} control", f"Sterowanie wentylatorem chłodnicy {fan}"), ["clo", "chi"])


def hybrid_p0a(t):
    run(t, "P0A00", ("Motor electronics coolant temperature sensor", "Czujnik temperatury cieczy chłodzącej elektroniki silnika elektrycznego"), RUN5)
    run(t, "P0A05", ("Motor electronics coolant pump", "Pompa cieczy chłodzącej elektroniki silnika elektrycznego"), CTRL3)
    run(t, "P0A08", ("DC/DC converter status", "Stan przetwornicy DC/DC"), ["c", "lo", "hi"])
    run_at(t, ["P0A0A", "P0A0B", "P0A0C", "P0A0D", "P0A0E"], ("High voltage system interlock", "Blokada bezpieczeństwa układu wysokiego napięcia"),
           ["c", "perf", "lo", "hi", "int"])
    one(t, "P0A0F", "Engine failed to start", "Silnik nie uruchomił się")
    run(t, "P0A11", ("DC/DC converter enable", "Załączanie przetwornicy DC/DC"), ["open", "lo", "hi"])
    run(t, "P0A14", ("Engine mount control", "Sterowanie poduszką silnika"), ["open", "lo", "hi"])
    run(t, "P0A17", ("Drive motor torque sensor", "Czujnik momentu silnika napędowego"), RUN5)
    run(t, "P0A22", ("Generator torque sensor", "Czujnik momentu generatora"), RUN5)
    run(t, "P0A27", ("Hybrid battery power-off", "Odłączanie zasilania akumulatora trakcyjnego"), ["c", "lo", "hi"])
    run_at(t, ["P0A2A", "P0A2B", "P0A2C", "P0A2D", "P0A2E"], ("Drive motor A temperature sensor", "Czujnik temperatury silnika napędowego A"), RUN5)
    one(t, "P0A2F", "Drive motor A over temperature", "Przegrzanie silnika napędowego A")
    modules = [("Generator control module", "Moduł sterowania generatorem"),
               ("Drive motor A control module", "Moduł sterowania silnikiem napędowym A"),
               ("Drive motor B control module", "Moduł sterowania silnikiem napędowym B"),
               ("Hybrid powertrain control module", "Moduł sterowania hybrydowym układem napędowym"),
               ("Starter-generator control module", "Moduł sterowania rozrusznikiem-generatorem"),
               ("Battery energy control module", "Moduł zarządzania energią akumulatora")]
    for key, (en, pl) in zip(["P0A1A", "P0A1B", "P0A1C", "P0A1D", "P0A1E", "P0A1F"], modules, strict=True):
        one(t, key, f"{en}: fault", f"{pl}: usterka")
    run_at(t, ["P0A3F", "P0A40", "P0A41", "P0A42", "P0A43"], ("Drive motor A position sensor", "Czujnik położenia silnika napędowego A"), RUN5)
    one(t, "P0A44", "Drive motor A position sensor: overspeed", "Czujnik położenia silnika napędowego A: przekroczona prędkość")
    one(t, "P0A79", "Drive motor B inverter: performance problem", "Falownik silnika napędowego B: niewłaściwe działanie")
    one(t, "P0A7A", "Generator inverter: performance problem", "Falownik generatora: niewłaściwe działanie")
    one(t, "P0A92", "Hybrid generator: performance problem", "Generator układu hybrydowego: niewłaściwe działanie")
    one(t, "P0AA1", "Hybrid battery positive contactor: circuit stuck closed", "Stycznik dodatni akumulatora trakcyjnego: obwód zablokowany w pozycji zamkniętej")
    one(t, "P0AA4", "Hybrid battery negative contactor: circuit stuck closed", "Stycznik ujemny akumulatora trakcyjnego: obwód zablokowany w pozycji zamkniętej")
    one(t, "P0AA6", "Hybrid battery voltage system: isolation fault", "Układ wysokiego napięcia akumulatora trakcyjnego: uszkodzenie izolacji")
    one(t, "P0A78", "Drive motor A inverter: performance problem", "Falownik silnika napędowego A: niewłaściwe działanie")
    one(t, "P0A7F", "Hybrid battery pack deterioration", "Zużycie akumulatora trakcyjnego układu hybrydowego")
    one(t, "P0A80", "Replace hybrid battery pack", "Wymienić akumulator trakcyjny układu hybrydowego")
    one(t, "P0A93", "Inverter cooling system: performance problem", "Układ chłodzenia falownika: niewłaściwe działanie")
    one(t, "P0A90", "Drive motor A: performance problem", "Silnik napędowy A: niewłaściwe działanie")
    one(t, "P0A94", "DC/DC converter: performance problem", "Przetwornica DC/DC: niewłaściwe działanie")
    one(t, "P0A95", "High voltage fuse", "Bezpiecznik układu wysokiego napięcia")
    hybrid_machines_p0a(t)
    hybrid_battery_p0a(t)
    low_voltage_p0a(t)


# The three electric machines of a hybrid drive in the order the hybrid codes name them.
MACHINES = (("Drive motor A", "silnika napędowego A"), ("Drive motor B", "silnika napędowego B"), ("Generator", "generatora"))


def hybrid_machines_p0a(t):
    """Temperature, position and current sensors of the electric machines, their phase currents and inverters.
    This stretch of the block numbers on in hex throughout."""
    motor_b, generator = MACHINES[1], MACHINES[2]
    for (en, pl), first in ((motor_b, "P0A30"), (generator, "P0A36")):
        keys = hex_keys(first, 6)
        run_at(t, keys[:5], (f"{en} temperature sensor", f"Czujnik temperatury {pl}"), RUN5)
        one(t, keys[5], f"{en} over temperature", f"Przegrzanie {pl}")
    for key, (en, pl) in zip(hex_keys("P0A3C", 3), MACHINES):
        one(t, key, f"{en} inverter over temperature", f"Przegrzanie falownika {pl}")
    for (en, pl), first in ((motor_b, "P0A45"), (generator, "P0A4B")):
        keys = hex_keys(first, 6)
        run_at(t, keys[:5], (f"{en} position sensor", f"Czujnik położenia {pl}"), RUN5)
        one(t, keys[5], f"{en} position sensor: overspeed", f"Czujnik położenia {pl}: przekroczona prędkość")
    keys = hex_keys("P0A51", 12)
    for i, (en, pl) in enumerate(MACHINES):
        run_at(t, keys[4 * i:4 * i + 4], (f"{en} current sensor", f"Czujnik prądu {pl}"), RUN4)
    keys = iter(hex_keys("P0A5D", 27))
    for en, pl in MACHINES:
        for phase in "UVW":
            one(t, next(keys), f"{en} phase {phase} current: fault", f"Prąd fazy {phase} {pl}: usterka")
            one(t, next(keys), f"{en} phase {phase} current: too low", f"Prąd fazy {phase} {pl}: zbyt niski")
            one(t, next(keys), f"{en} phase {phase} current: too high", f"Prąd fazy {phase} {pl}: zbyt wysoki")
    one(t, "P0A91", "Drive motor B: performance problem", "Silnik napędowy B: niewłaściwe działanie")
    run_at(t, hex_keys("P0AED", 4), ("Drive motor inverter temperature sensor A", "Czujnik temperatury A falownika silnika napędowego"), RUN4)


def hybrid_battery_p0a(t):
    """The hybrid battery pack: its state, its cooling fan, its contactors and their control, its current and
    temperature sensors."""
    for key, (en, pl) in zip(hex_keys("P0A7C", 3), (
            ("Motor electronics over temperature", "Przegrzanie elektroniki silnika elektrycznego"),
            ("Hybrid battery pack state of charge low", "Niski stan naładowania akumulatora trakcyjnego układu hybrydowego"),
            ("Hybrid battery pack over temperature", "Przegrzanie akumulatora trakcyjnego układu hybrydowego"))):
        one(t, key, en, pl)
    run_at(t, hex_keys("P0A81", 5), ("Hybrid battery pack cooling fan 1", "Wentylator chłodzenia akumulatora trakcyjnego 1"),
           ["c", "stuckoff", "stuckon", "clo", "chi"])
    positive = ("Hybrid battery positive contactor", "Stycznik dodatni akumulatora trakcyjnego")
    negative = ("Hybrid battery negative contactor", "Stycznik ujemny akumulatora trakcyjnego")
    precharge = ("Hybrid battery precharge contactor", "Stycznik ładowania wstępnego akumulatora trakcyjnego")
    for first, (en, pl) in (("P0AA0", positive), ("P0AA3", negative)):
        keys = hex_keys(first, 3)
        one(t, keys[0], f"{en}: circuit fault", f"{pl}: usterka obwodu")
        one(t, keys[2], f"{en}: circuit stuck open", f"{pl}: obwód zablokowany w pozycji otwartej")
    for first, comp in (("P0AD9", positive), ("P0ADD", negative), ("P0AE4", precharge)):
        run_at(t, hex_keys(first, 4), comp, CTRL4)
    run_at(t, hex_keys("P0ABF", 5), ("Hybrid battery pack current sensor", "Czujnik prądu akumulatora trakcyjnego"), RUN5)
    for first, s in (("P0A9B", "A"), ("P0AC6", "B"), ("P0ACB", "C")):
        run_at(t, hex_keys(first, 5), (f"Hybrid battery temperature sensor {s}", f"Czujnik temperatury {s} akumulatora trakcyjnego"), RUN5)
    one(t, "P0AC4", "Hybrid powertrain control module requests the malfunction lamp",
        "Moduł sterowania hybrydowym układem napędowym żąda włączenia kontrolki MIL")


def low_voltage_p0a(t):
    """The 14 V power module feeding the vehicle's low-voltage net, counted like the system voltage P0560-P0563."""
    for key, (en, pl) in zip(hex_keys("P0A8B", 5), (
            ("14 V power module system voltage: fault", "Napięcie instalacji modułu zasilania 14 V: usterka"),
            ("14 V power module system voltage unstable", "Napięcie instalacji modułu zasilania 14 V niestabilne"),
            ("14 V power module system voltage low", "Napięcie instalacji modułu zasilania 14 V zbyt niskie"),
            ("14 V power module system voltage high", "Napięcie instalacji modułu zasilania 14 V zbyt wysokie"),
            ("14 V power module system: performance problem", "Układ modułu zasilania 14 V: niewłaściwe działanie")), strict=True):
        one(t, key, en, pl)


def families(t):
    inputs_p05(t)
    modules_p06(t)
    hybrid_p0a(t)
