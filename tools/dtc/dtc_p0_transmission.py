"""Generic transmission codes P07xx-P09xx."""
from dtc_common import CTRL4, LOHI, RUN4, RUN5, SOLENOID, SPEED4, each, one, run

LOW_HIGH_RP = ["rp", "lo", "hi"]


def transmission_p07(t):
    each(t, "P0700", [
        ("Transmission control system: fault (control module requests the lamp)", "Układ sterowania skrzynią biegów: usterka (moduł żąda kontrolki)"),
        ("Transmission control system: range or performance problem", "Układ sterowania skrzynią biegów: poza zakresem lub niewłaściwe działanie"),
        ("Transmission control system: electrical fault", "Układ sterowania skrzynią biegów: usterka elektryczna"),
        ("Brake switch B: circuit fault", "Włącznik hamulca B: usterka obwodu"),
        ("Clutch switch input: circuit fault", "Wejście włącznika sprzęgła: usterka obwodu"),
    ])
    run(t, "P0705", ("Transmission range sensor A (PRNDL input)", "Czujnik położenia dźwigni skrzyni biegów A"), RUN5)
    run(t, "P0710", ("Transmission fluid temperature sensor A", "Czujnik temperatury oleju skrzyni biegów A"), RUN5)
    run(t, "P0715", ("Input or turbine speed sensor A", "Czujnik prędkości wałka wejściowego lub turbiny A"), SPEED4)
    one(t, "P0719", "Brake switch B: circuit low", "Włącznik hamulca B: niskie napięcie w obwodzie")
    run(t, "P0720", ("Output speed sensor", "Czujnik prędkości wałka wyjściowego"), SPEED4)
    one(t, "P0724", "Brake switch B: circuit high", "Włącznik hamulca B: wysokie napięcie w obwodzie")
    run(t, "P0725", ("Engine speed input", "Wejście prędkości obrotowej silnika"), SPEED4)
    one(t, "P0729", "Gear 6: incorrect ratio", "Bieg 6: nieprawidłowe przełożenie")
    one(t, "P0730", "Incorrect gear ratio", "Nieprawidłowe przełożenie")
    gears = [("Gear 1", "Bieg 1"), ("Gear 2", "Bieg 2"), ("Gear 3", "Bieg 3"), ("Gear 4", "Bieg 4"), ("Gear 5", "Bieg 5"), ("Reverse", "Bieg wsteczny")]
    each(t, "P0731", [(f"{en}: incorrect ratio", f"{pl}: nieprawidłowe przełożenie") for en, pl in gears])
    run(t, "P0737", ("Transmission control module engine speed output", "Wyjście prędkości obrotowej silnika z modułu skrzyni biegów"), LOHI)
    run(t, "P0740", ("Torque converter clutch solenoid", "Elektrozawór sprzęgła przemiennika momentu"), SOLENOID)
    run(t, "P0745", ("Pressure control solenoid A", "Elektrozawór regulacji ciśnienia A"), SOLENOID)
    for letter, start in zip("ABCDE", ("P0750", "P0755", "P0760", "P0765", "P0770")):
        run(t, start, (f"Shift solenoid {letter}", f"Elektrozawór zmiany biegów {letter}"), SOLENOID)
    run(t, "P0775", ("Pressure control solenoid B", "Elektrozawór regulacji ciśnienia B"), SOLENOID)
    one(t, "P0780", "Shift error", "Błąd zmiany biegu")
    each(t, "P0781", [(f"Shift {a}-{a + 1}: fault", f"Zmiana biegu {a}-{a + 1}: usterka") for a in range(1, 5)])
    run(t, "P0785", ("Shift or timing solenoid", "Elektrozawór zmiany biegów lub synchronizacji"), RUN5)
    one(t, "P0790", "Normal or performance switch circuit: fault", "Obwód przełącznika trybu normalnego lub sportowego: usterka")
    run(t, "P0791", ("Intermediate shaft speed sensor A", "Czujnik prędkości wałka pośredniego A"), SPEED4)
    run(t, "P0795", ("Pressure control solenoid C", "Elektrozawór regulacji ciśnienia C"), SOLENOID)


def transmission_p08(t):
    one(t, "P0800", "Transfer case control system: lamp request", "Układ sterowania skrzynią rozdzielczą: żądanie kontrolki")
    one(t, "P0819", "Up and down shift switch to transmission range correlation", "Korelacja przełącznika zmiany biegów z położeniem dźwigni")
    each(t, "P0801", [
        ("Reverse inhibit control circuit: fault", "Obwód blokady biegu wstecznego: usterka"),
        ("Transmission control system lamp request circuit: open", "Obwód żądania kontrolki układu skrzyni biegów: przerwa"),
        ("1-4 upshift (skip shift) solenoid control circuit: fault", "Obwód elektrozaworu pominięcia biegów 1-4: usterka"),
        ("1-4 upshift (skip shift) lamp control circuit: fault", "Obwód kontrolki pominięcia biegów 1-4: usterka"),
    ])
    run(t, "P0805", ("Clutch position sensor", "Czujnik położenia sprzęgła"), RUN5)
    each(t, "P0810", [
        ("Clutch position control error", "Błąd sterowania położeniem sprzęgła"),
        ("Excessive clutch slippage", "Nadmierny poślizg sprzęgła"),
        ("Reverse input circuit: fault", "Obwód wejścia biegu wstecznego: usterka"),
        ("Reverse output circuit: fault", "Obwód wyjścia biegu wstecznego: usterka"),
        ("Transmission range display circuit: fault", "Obwód wyświetlacza położenia dźwigni: usterka"),
        ("Upshift switch circuit: fault", "Obwód przełącznika zmiany biegu w górę: usterka"),
        ("Downshift switch circuit: fault", "Obwód przełącznika zmiany biegu w dół: usterka"),
        ("Starter disable circuit: fault", "Obwód blokady rozrusznika: usterka"),
        ("Driveline disconnect switch input circuit: fault", "Obwód wejścia wyłącznika rozłączenia napędu: usterka"),
    ])
    each(t, "P0820", [
        ("Gear lever X-Y position sensor circuit: fault", "Obwód czujnika położenia X-Y dźwigni zmiany biegów: usterka"),
        ("Gear lever X position circuit: fault", "Obwód położenia X dźwigni zmiany biegów: usterka"),
        ("Gear lever Y position circuit: fault", "Obwód położenia Y dźwigni zmiany biegów: usterka"),
        ("Gear lever X position circuit: intermittent", "Obwód położenia X dźwigni zmiany biegów: sygnał przerywany"),
        ("Gear lever Y position circuit: intermittent", "Obwód położenia Y dźwigni zmiany biegów: sygnał przerywany"),
        ("Gear lever push-pull switch (shift anticipate): fault", "Przełącznik pchnij-pociągnij dźwigni zmiany biegów: usterka"),
    ])
    run(t, "P0826", ("Up and down shift switch", "Przełącznik zmiany biegu w górę i w dół"), LOHI)
    one(t, "P0829", "Shift 5-6: fault", "Zmiana biegu 5-6: usterka")
    run(t, "P0830", ("Clutch pedal switch A", "Włącznik pedału sprzęgła A"), LOHI)
    run(t, "P0833", ("Clutch pedal switch B", "Włącznik pedału sprzęgła B"), LOHI)
    run(t, "P0836", ("Four wheel drive switch", "Przełącznik napędu na cztery koła"), RUN4)
    for start, s in (("P0840", "A"), ("P0845", "B"), ("P0870", "C"), ("P0875", "D")):
        run(t, start, (f"Transmission fluid pressure sensor or switch {s}", f"Czujnik lub włącznik ciśnienia oleju skrzyni biegów {s}"), RUN5)
    run(t, "P0850", ("Park or neutral switch input", "Wejście włącznika położenia P lub N"), LOHI)
    run(t, "P0853", ("Drive switch input", "Wejście włącznika położenia D"), LOHI)
    run(t, "P0856", ("Traction control input signal", "Sygnał wejściowy kontroli trakcji"), RUN4)
    run(t, "P0860", ("Gear shift module communication", "Komunikacja z modułem zmiany biegów"), LOHI)
    run(t, "P0863", ("Transmission control module communication", "Komunikacja z modułem sterowania skrzynią biegów"), RUN4)
    each(t, "P0867", [
        ("Transmission fluid pressure: fault", "Ciśnienie oleju skrzyni biegów: usterka"),
        ("Transmission fluid pressure low", "Ciśnienie oleju skrzyni biegów zbyt niskie"),
        ("Transmission fluid pressure high", "Ciśnienie oleju skrzyni biegów zbyt wysokie"),
    ])
    run(t, "P0880", ("Transmission control module power input signal", "Sygnał zasilania modułu sterowania skrzynią biegów"), RUN5)
    run(t, "P0885", ("Transmission control module power relay control", "Sterowanie przekaźnikiem zasilania modułu skrzyni biegów"), ["cop", "clo", "chi"])
    run(t, "P0888", ("Transmission control module power relay sense", "Obwód kontrolny przekaźnika zasilania modułu skrzyni biegów"), RUN5)
    each(t, "P0893", [
        ("Multiple gears engaged", "Włączonych kilka biegów jednocześnie"),
        ("Transmission component slipping", "Poślizg elementu skrzyni biegów"),
        ("Shift time too short", "Czas zmiany biegu zbyt krótki"),
        ("Shift time too long", "Czas zmiany biegu zbyt długi"),
        ("Transmission fluid deteriorated", "Olej skrzyni biegów zużyty"),
        ("Transmission control system lamp request circuit: low", "Obwód żądania kontrolki układu skrzyni biegów: niskie napięcie"),
        ("Transmission control system lamp request circuit: high", "Obwód żądania kontrolki układu skrzyni biegów: wysokie napięcie"),
    ])


def transmission_p09(t):
    run(t, "P0900", ("Clutch actuator", "Siłownik sprzęgła"), ["open", "rp", "lo", "hi"])
    run(t, "P0904", ("Gate select position", "Położenie wybieraka kulisy"), RUN5)
    one(t, "P0909", "Gate select control error", "Błąd sterowania wybierakiem kulisy")
    run(t, "P0910", ("Gate select actuator", "Siłownik wybieraka kulisy"), ["open", "rp", "lo", "hi"])
    run(t, "P0914", ("Gear shift position", "Położenie zmiany biegów"), RUN5)
    one(t, "P0919", "Gear shift position control error", "Błąd sterowania położeniem zmiany biegów")
    run(t, "P0920", ("Gear shift forward actuator", "Siłownik zmiany biegów do przodu"), ["open", "rp", "lo", "hi"])
    run(t, "P0924", ("Gear shift reverse actuator", "Siłownik zmiany biegów do tyłu"), ["open", "rp", "lo", "hi"])
    run(t, "P0928", ("Gear shift lock solenoid", "Elektrozawór blokady zmiany biegów"), CTRL4)
    run(t, "P0932", ("Hydraulic pressure sensor", "Czujnik ciśnienia hydraulicznego"), RUN5)
    run(t, "P0937", ("Hydraulic oil temperature sensor", "Czujnik temperatury oleju hydraulicznego"), RUN5)
    each(t, "P0942", [
        ("Hydraulic pressure unit: fault", "Hydrauliczny zespół ciśnieniowy: usterka"),
        ("Hydraulic pressure unit: cycling period too short", "Hydrauliczny zespół ciśnieniowy: zbyt krótki cykl pracy"),
        ("Hydraulic pressure unit: loss of pressure", "Hydrauliczny zespół ciśnieniowy: utrata ciśnienia"),
    ])
    run(t, "P0945", ("Hydraulic pump relay", "Przekaźnik pompy hydraulicznej"), ["open", "rp", "lo", "hi"])
    one(t, "P0949", "Automated manual shift: adaptive learning not complete", "Zautomatyzowana skrzynia biegów: adaptacja nie zakończona")
    run(t, "P0950", ("Automated manual shift control", "Sterowanie ręczne zautomatyzowanej skrzyni biegów"), RUN5)
    run(t, "P0955", ("Automated manual shift mode", "Tryb ręczny zautomatyzowanej skrzyni biegów"), RUN5)
    for start, s in (("P0960", "A"), ("P0964", "B"), ("P0968", "C")):
        run(t, start, (f"Pressure control solenoid {s}", f"Elektrozawór regulacji ciśnienia {s}"), CTRL4)
    for start, s in (("P0972", "A"), ("P0975", "B"), ("P0978", "C"), ("P0981", "D"), ("P0984", "E"), ("P0997", "F")):
        run(t, start, (f"Shift solenoid {s} control", f"Sterowanie elektrozaworem zmiany biegów {s}"), LOW_HIGH_RP)
    for start, s in (("P0987", "E"), ("P0992", "F")):
        run(t, start, (f"Transmission fluid pressure sensor or switch {s}", f"Czujnik lub włącznik ciśnienia oleju skrzyni biegów {s}"), RUN5)


def families(t):
    transmission_p07(t)
    transmission_p08(t)
    transmission_p09(t)
