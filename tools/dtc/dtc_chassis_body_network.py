"""Generic chassis (C0xxx), body (B0xxx) and network (U0xxx) codes."""
from dtc_common import RUN5, code, each, one, run


def chassis(t):
    for wheel, base in (("left front", "C0035"), ("right front", "C0040"), ("left rear", "C0045"), ("right rear", "C0050")):
        pl = {"left front": "lewe przednie", "right front": "prawe przednie", "left rear": "lewe tylne", "right rear": "prawe tylne"}[wheel]
        run(t, base, (f"Wheel speed sensor, {wheel}", f"Czujnik prędkości koła, {pl}"), RUN5)
    items = [
        ("C0060", "ABS solenoid valve, left front: circuit fault", "Elektrozawór ABS, koło lewe przednie: usterka obwodu"),
        ("C0065", "ABS solenoid valve, right front: circuit fault", "Elektrozawór ABS, koło prawe przednie: usterka obwodu"),
        ("C0070", "ABS solenoid valve, left rear: circuit fault", "Elektrozawór ABS, koło lewe tylne: usterka obwodu"),
        ("C0075", "ABS solenoid valve, right rear: circuit fault", "Elektrozawór ABS, koło prawe tylne: usterka obwodu"),
        ("C0110", "ABS pump motor: circuit fault", "Silnik pompy ABS: usterka obwodu"),
        ("C0121", "ABS valve relay: circuit fault", "Przekaźnik zaworów ABS: usterka obwodu"),
        ("C0131", "ABS or traction control pressure: circuit fault", "Ciśnienie ABS lub kontroli trakcji: usterka obwodu"),
        ("C0161", "ABS or traction control brake switch: circuit fault", "Włącznik hamulca ABS lub kontroli trakcji: usterka obwodu"),
        ("C0196", "Yaw rate sensor: circuit fault", "Czujnik prędkości obrotu nadwozia: usterka obwodu"),
        ("C0200", "Steering angle sensor: circuit fault", "Czujnik kąta skrętu kierownicy: usterka obwodu"),
        ("C0245", "Wheel speed sensor frequency error", "Błąd częstotliwości czujnika prędkości koła"),
        ("C0265", "ABS motor relay: circuit fault", "Przekaźnik silnika ABS: usterka obwodu"),
        ("C0267", "ABS pump motor: circuit open or shorted", "Silnik pompy ABS: przerwa lub zwarcie w obwodzie"),
        ("C0268", "ABS pump motor: circuit short", "Silnik pompy ABS: zwarcie w obwodzie"),
        ("C0300", "Rear propeller shaft speed sensor: circuit fault", "Czujnik prędkości tylnego wału napędowego: usterka obwodu"),
        ("C0455", "Steering position sensor: circuit fault", "Czujnik położenia kierownicy: usterka obwodu"),
        ("C0460", "Steering position sensor: range or performance problem", "Czujnik położenia kierownicy: poza zakresem lub niewłaściwe działanie"),
        ("C0550", "Electronic control unit performance", "Działanie elektronicznego modułu sterującego"),
        ("C0561", "System disabled information stored", "Zapisano informację o wyłączeniu układu"),
        ("C0700", "Lateral acceleration sensor: circuit fault", "Czujnik przyspieszenia poprzecznego: usterka obwodu"),
        ("C0710", "Steering position signal: fault", "Sygnał położenia kierownicy: usterka"),
        ("C0800", "Control module power circuit: fault", "Obwód zasilania modułu sterującego: usterka"),
    ]
    for key, en, pl in items:
        one(t, key, en, pl)


def body(t):
    loops = [
        ("driver frontal stage 1", "kierowcy czołowej, stopień 1"), ("driver frontal stage 2", "kierowcy czołowej, stopień 2"),
        ("driver frontal stage 3", "kierowcy czołowej, stopień 3"),
    ]
    for i, (en, pl) in enumerate(loops):
        one(t, code("B0001", i), f"Deployment control of the {en} airbag: fault", f"Sterowanie wyzwoleniem poduszki {pl}: usterka")
    loops = [("passenger frontal stage 1", "pasażera czołowej, stopień 1"), ("passenger frontal stage 2", "pasażera czołowej, stopień 2"),
             ("passenger frontal stage 3", "pasażera czołowej, stopień 3")]
    for i, (en, pl) in enumerate(loops):
        one(t, code("B0010", i), f"Deployment control of the {en} airbag: fault", f"Sterowanie wyzwoleniem poduszki {pl}: usterka")
    sides = [
        ("B0020", "left side airbag", "bocznej lewej"), ("B0021", "left side airbag stage 2", "bocznej lewej, stopień 2"),
        ("B0022", "left side airbag stage 3", "bocznej lewej, stopień 3"), ("B0028", "right side airbag", "bocznej prawej"),
        ("B0029", "right side airbag stage 2", "bocznej prawej, stopień 2"),
        ("B0040", "left curtain airbag", "kurtynowej lewej"), ("B0041", "right curtain airbag", "kurtynowej prawej"),
        ("B0042", "left seat-belt pretensioner", "napinacza pasa lewego"), ("B0043", "right seat-belt pretensioner", "napinacza pasa prawego"),
        ("B0044", "left knee bolster", "kolanowej lewej"), ("B0045", "right knee bolster", "kolanowej prawej"),
    ]
    for key, en, pl in sides:
        one(t, key, f"Deployment control of the {en}: fault", f"Sterowanie wyzwoleniem {pl}: usterka")
    items = [
        ("B0050", "Driver seat-belt sensor: fault", "Czujnik pasa bezpieczeństwa kierowcy: usterka"),
        ("B0051", "Passenger seat-belt sensor: fault", "Czujnik pasa bezpieczeństwa pasażera: usterka"),
        ("B0052", "Driver seat position sensor: fault", "Czujnik położenia fotela kierowcy: usterka"),
        ("B0053", "Passenger seat position sensor: fault", "Czujnik położenia fotela pasażera: usterka"),
        ("B0081", "Passenger presence system: fault", "Układ wykrywania obecności pasażera: usterka"),
        ("B0100", "Electronic frontal sensor 1: fault", "Elektroniczny czujnik czołowy 1: usterka"),
        ("B0101", "Electronic frontal sensor 1: performance problem", "Elektroniczny czujnik czołowy 1: niewłaściwe działanie"),
        ("B0102", "Electronic frontal sensor 2: fault", "Elektroniczny czujnik czołowy 2: usterka"),
        ("B0103", "Electronic frontal sensor 2: performance problem", "Elektroniczny czujnik czołowy 2: niewłaściwe działanie"),
        ("B0110", "Left side impact sensor: fault", "Czujnik zderzenia bocznego lewy: usterka"),
        ("B0111", "Right side impact sensor: fault", "Czujnik zderzenia bocznego prawy: usterka"),
    ]
    for key, en, pl in items:
        one(t, key, en, pl)


def network(t):
    buses = [("U0001", "High speed CAN bus", "Szybka magistrala CAN"), ("U0010", "Medium speed CAN bus", "Magistrala CAN średniej prędkości"),
             ("U0019", "Low speed CAN bus", "Wolna magistrala CAN")]
    buses += [(code("U0028", 9 * i), f"Vehicle communication bus {s}", f"Magistrala komunikacyjna pojazdu {s}") for i, s in enumerate("ABCDE")]
    wires = [
        ("fault", "usterka"), ("performance problem", "niewłaściwe działanie"),
        ("(+) line open", "przerwa w linii (+)"), ("(+) line low", "niskie napięcie w linii (+)"), ("(+) line high", "wysokie napięcie w linii (+)"),
        ("(-) line open", "przerwa w linii (-)"), ("(-) line low", "niskie napięcie w linii (-)"), ("(-) line high", "wysokie napięcie w linii (-)"),
        ("(-) line shorted to the (+) line", "zwarcie linii (-) z linią (+)"),
    ]
    for start, en, pl in buses:
        each(t, start, [(f"{en}: {wen}", f"{pl}: {wpl}") for wen, wpl in wires])
    each(t, "U0073", [(f"Control module communication bus {s} off", f"Magistrala komunikacyjna modułów {s} wyłączona") for s in "ABCDE"])
    # Lost communication (U01xx-U02xx).
    modules = [
        ("U0100", "engine control module A", "moduł sterowania silnikiem A"),
        ("U0101", "transmission control module", "moduł sterowania skrzynią biegów"),
        ("U0102", "transfer case control module", "moduł sterowania skrzynią rozdzielczą"),
        ("U0103", "gear shift control module", "moduł dźwigni zmiany biegów"),
        ("U0104", "cruise control module", "moduł tempomatu"),
        ("U0105", "fuel injector control module", "moduł sterowania wtryskiwaczami"),
        ("U0106", "glow plug control module", "moduł sterowania świecami żarowymi"),
        ("U0107", "throttle actuator control module", "moduł sterowania przepustnicą"),
        ("U0108", "alternative fuel control module", "moduł sterowania paliwem alternatywnym"),
        ("U0109", "fuel pump control module", "moduł sterowania pompą paliwa"),
        ("U0110", "drive motor control module A", "moduł sterowania silnikiem napędowym A"),
        ("U0111", "battery energy control module A", "moduł zarządzania energią akumulatora A"),
        ("U0112", "battery energy control module B", "moduł zarządzania energią akumulatora B"),
        ("U0114", "four-wheel drive clutch control module", "moduł sterowania sprzęgłem napędu 4x4"),
        ("U0113", "emissions critical control information", "informacje sterujące istotne dla emisji spalin"),
        ("U0115", "engine control module B", "moduł sterowania silnikiem B"),
        ("U0117", "power take-off control module", "moduł przystawki odbioru mocy"),
        ("U0118", "fuel additive control module", "moduł dodatku do paliwa"),
        ("U0119", "fuel-fired heater", "nagrzewnica paliwowa"),
        ("U0120", "starter-generator control module", "moduł rozrusznika-generatora"),
        ("U0121", "anti-lock brake system module", "moduł ABS"),
        ("U0122", "vehicle dynamics control module", "moduł kontroli dynamiki pojazdu"),
        ("U0123", "yaw rate sensor module", "moduł czujnika prędkości obrotu nadwozia"),
        ("U0124", "lateral acceleration sensor module", "moduł czujnika przyspieszenia poprzecznego"),
        ("U0125", "multi-axis acceleration sensor module", "moduł wieloosiowego czujnika przyspieszenia"),
        ("U0126", "steering angle sensor module", "moduł czujnika kąta skrętu"),
        ("U0127", "tyre pressure monitor module", "moduł kontroli ciśnienia w oponach"),
        ("U0128", "park brake control module", "moduł hamulca postojowego"),
        ("U0129", "brake system control module", "moduł sterowania układem hamulcowym"),
        ("U0130", "steering effort control module", "moduł sterowania siłą wspomagania kierownicy"),
        ("U0131", "power steering control module", "moduł wspomagania kierownicy"),
        ("U0132", "ride level control module", "moduł regulacji poziomu zawieszenia"),
        ("U0140", "body control module", "moduł nadwozia"),
    ]
    modules += [(code("U0141", i), f"body control module {s}", f"moduł nadwozia {s}") for i, s in enumerate("ABCDE")]
    modules += [
        ("U0146", "gateway A", "bramka komunikacyjna A"),
        ("U0147", "gateway B", "bramka komunikacyjna B"),
        ("U0151", "restraints control module", "moduł poduszek powietrznych"),
        ("U0152", "side restraints control module, left", "moduł bocznych poduszek powietrznych, lewy"),
        ("U0153", "side restraints control module, right", "moduł bocznych poduszek powietrznych, prawy"),
        ("U0154", "restraints occupant classification module", "moduł klasyfikacji pasażera"),
        ("U0155", "instrument panel cluster", "zestaw wskaźników"),
        ("U0156", "information centre A", "centrum informacyjne A"),
        ("U0157", "information centre B", "centrum informacyjne B"),
        ("U0158", "head-up display", "wyświetlacz przezierny"),
        ("U0159", "parking assist control module A", "moduł wspomagania parkowania A"),
        ("U0160", "audible alert control module", "moduł sygnałów dźwiękowych"),
        ("U0161", "compass module", "moduł kompasu"),
        ("U0162", "navigation display module", "moduł wyświetlacza nawigacji"),
        ("U0163", "navigation control module", "moduł nawigacji"),
        ("U0164", "heating and air conditioning control module", "moduł ogrzewania i klimatyzacji"),
        ("U0165", "rear heating and air conditioning control module", "moduł tylnego ogrzewania i klimatyzacji"),
        ("U0166", "auxiliary heater control module", "moduł ogrzewania dodatkowego"),
        ("U0167", "immobiliser control module", "moduł immobilizera"),
        ("U0168", "vehicle security control module", "moduł zabezpieczenia pojazdu"),
        ("U0169", "sunroof control module", "moduł szyberdachu"),
    ]
    modules += [(code("U0170", i), f"restraints system sensor {s}", f"czujnik układu poduszek powietrznych {s}") for i, s in enumerate("ABCDE")]
    modules += [
        ("U0180", "automatic lighting control module", "moduł automatycznego oświetlenia"),
        ("U0181", "headlamp levelling control module", "moduł poziomowania reflektorów"),
        ("U0182", "front lighting control module", "moduł oświetlenia przedniego"),
        ("U0183", "rear lighting control module", "moduł oświetlenia tylnego"),
        ("U0184", "radio", "radio"),
        ("U0185", "antenna control module", "moduł anteny"),
        ("U0186", "audio amplifier", "wzmacniacz audio"),
    ]
    modules += [(code("U0187", i), f"digital disc player or changer {s}", f"odtwarzacz lub zmieniarka płyt {s}") for i, s in enumerate("ABCD")]
    modules += [
        ("U0191", "television", "telewizor"),
        ("U0192", "personal computer", "komputer osobisty"),
        ("U0193", "digital audio control module A", "moduł cyfrowego audio A"),
        ("U0194", "digital audio control module B", "moduł cyfrowego audio B"),
        ("U0195", "subscription entertainment receiver module", "moduł odbiornika rozrywki abonamentowej"),
        ("U0196", "rear seat entertainment control module", "moduł rozrywki dla tylnych siedzeń"),
        ("U0197", "telephone control module", "moduł telefonu"),
        ("U0198", "telematic control module", "moduł telematyki"),
    ]
    modules += [(code("U0199", i), f"door control module {s}", f"moduł drzwi {s}") for i, s in enumerate("ABCDEFG")]
    modules += [
        ("U0206", "folding top control module", "moduł składanego dachu"),
        ("U0207", "moveable roof control module", "moduł ruchomego dachu"),
    ]
    modules += [(code("U0208", i), f"seat control module {s}", f"moduł foteli {s}") for i, s in enumerate("ABCD")]
    modules += [
        ("U0212", "steering column control module", "moduł kolumny kierownicy"),
        ("U0213", "mirror control module", "moduł lusterek"),
        ("U0214", "remote function actuation module", "moduł zdalnego sterowania funkcjami"),
    ]
    # The doors' own nodes, A-G as the door control modules U0199-U0205 count them.
    modules += [(code("U0215", i), f"door switch {s}", f"przełącznik drzwi {s}") for i, s in enumerate("ABCDEFG")]
    modules += [(code("U0222", i), f"door window motor {s}", f"silnik podnośnika szyby drzwi {s}") for i, s in enumerate("ABCDEFG")]
    modules += [
        ("U0229", "heated steering wheel module", "moduł podgrzewania kierownicy"),
        ("U0230", "rear gate module", "moduł klapy tylnej"),
        ("U0231", "rain sensing module", "moduł czujnika deszczu"),
        ("U0232", "side obstacle detection control module, left", "moduł wykrywania przeszkód z boku, lewy"),
        ("U0233", "side obstacle detection control module, right", "moduł wykrywania przeszkód z boku, prawy"),
        ("U0234", "convenience recall module", "moduł pamięci ustawień"),
        ("U0235", "cruise control front distance range sensor", "przedni czujnik odległości tempomatu"),
        ("U0236", "column lock module", "moduł blokady kolumny kierownicy"),
    ]
    # Digital audio modules A and B are U0193-U0194.
    modules += [(code("U0237", i), f"digital audio control module {s}", f"moduł cyfrowego audio {s}") for i, s in enumerate("CD")]
    modules += [
        ("U0253", "accessory protocol interface module", "moduł interfejsu akcesoriów"),
        ("U0293", "hybrid powertrain control module", "moduł sterowania hybrydowym układem napędowym"),
    ]
    names = {key: (en, pl) for key, en, pl in modules}
    for key, en, pl in modules:
        one(t, key, f"Lost communication with the {en}", f"Utrata komunikacji: {pl}")
        # From the gateways on, a module's invalid-data code stands 301 places after its lost-communication code.
        if "U0146" <= key <= "U0197":
            one(t, code(key, 301), f"Invalid data received from the {en}", f"Nieprawidłowe dane odebrane: {pl}")
    one(t, "U0300", "Internal control module software incompatibility", "Niezgodność oprogramowania modułów sterujących")
    one(t, "U0400", "Invalid data received", "Odebrano nieprawidłowe dane")
    # Software incompatibility (U0301-) and invalid data (U0401-) name the first modules in one order of
    # their own: the lost-communication order up to U0112, then the modules below.
    order = [key for key, _, _ in modules if key <= "U0112"]
    order += ["U0114", "U0121", "U0122", "U0128", "U0129", "U0130", "U0131", "U0132", "U0140", "U0155", "U0164",
              "U0166", "U0167", "U0168", "U0126", "U0212", "U0127", "U0141"]
    for i, key in enumerate(order):
        en, pl = names[key]
        one(t, code("U0301", i), f"Software incompatibility with the {en}", f"Niezgodność oprogramowania: {pl}")
        one(t, code("U0401", i), f"Invalid data received from the {en}", f"Nieprawidłowe dane odebrane: {pl}")


def families(t):
    chassis(t)
    body(t)
    network(t)
