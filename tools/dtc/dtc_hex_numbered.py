"""Codes later editions of the generic list number in hex inside the families
the other modules describe (P060E, P063A, P203F, P2BA7, ...), and further
codes of the hybrid block and the network codes. They come last: a code an
earlier family already names keeps its text there."""
from dtc_common import RUN4, RUN5, hex_keys, one, run_at

# Conditions of a sensor circuit and of a control circuit in the order the
# hex-numbered runs use them.
OPEN_PERF_LO_HI = ["cop", "crp", "clo", "chi"]


def control_module(t):
    """The control module's self-checks and the generator and reference circuits after P060D."""
    for key, en, pl in (
            ("P060E", "Control module: throttle position performance problem", "Moduł sterujący: niewłaściwe przetwarzanie położenia przepustnicy"),
            ("P060F", "Control module: coolant temperature performance problem", "Moduł sterujący: niewłaściwe przetwarzanie temperatury cieczy chłodzącej"),
            ("P061D", "Control module: engine air mass performance problem", "Moduł sterujący: niewłaściwe przetwarzanie masy powietrza"),
            ("P061E", "Control module: brake signal performance problem", "Moduł sterujący: niewłaściwe przetwarzanie sygnału hamulca"),
            ("P061F", "Control module: throttle actuator controller performance problem", "Moduł sterujący: niewłaściwe działanie sterownika nastawnika przepustnicy"),
            ("P062A", "Fuel pump A control circuit: range or performance problem", "Obwód sterowania pompy paliwa A: poza zakresem lub niewłaściwe działanie"),
            ("P062C", "Control module: vehicle speed performance problem", "Moduł sterujący: niewłaściwe przetwarzanie prędkości pojazdu"),
            ("P062D", "Fuel injector driver circuit, bank 1: performance problem", "Obwód sterownika wtryskiwaczy, rząd 1: niewłaściwe działanie"),
            ("P062E", "Fuel injector driver circuit, bank 2: performance problem", "Obwód sterownika wtryskiwaczy, rząd 2: niewłaściwe działanie"),
            ("P063E", "Auto configuration: throttle input not present", "Autokonfiguracja: brak sygnału przepustnicy"),
            ("P063F", "Auto configuration: engine coolant temperature input not present", "Autokonfiguracja: brak sygnału temperatury cieczy chłodzącej"),
            ("P064A", "Fuel pump control module: fault", "Moduł sterowania pompy paliwa: usterka"),
            ("P064D", "Control module: oxygen sensor processor performance problem, bank 1", "Moduł sterujący: niewłaściwe działanie procesora sond lambda, rząd 1"),
            ("P064E", "Control module: oxygen sensor processor performance problem, bank 2", "Moduł sterujący: niewłaściwe działanie procesora sond lambda, rząd 2"),
            ("P064F", "Unauthorised software or calibration detected", "Wykryto nieautoryzowane oprogramowanie lub kalibrację"),
            ("P065A", "Generator system: performance problem", "Układ alternatora: niewłaściwe działanie"),
            ("P065B", "Generator control circuit: range or performance problem", "Obwód sterowania alternatora: poza zakresem lub niewłaściwe działanie"),
            ("P065C", "Generator: mechanical performance problem", "Alternator: niewłaściwe działanie mechaniczne"),
            ("P068A", "Control module power relay de-energised too early", "Przekaźnik zasilania modułu sterującego wyłączony zbyt wcześnie"),
            ("P068B", "Control module power relay de-energised too late", "Przekaźnik zasilania modułu sterującego wyłączony zbyt późno"),
            ("P06B8", "Control module: non-volatile random access memory error", "Moduł sterujący: błąd nieulotnej pamięci RAM")):
        one(t, key, en, pl)
    generator = ("Generator voltage sense", "Obwód pomiaru napięcia alternatora")
    run_at(t, hex_keys("P063A", 4), generator, RUN4)
    run_at(t, hex_keys("P06A3", 3), ("Sensor reference voltage D", "Napięcie odniesienia czujników D"), ["open", "lov", "hiv"])
    for key, letter in zip(hex_keys("P06A6", 4), "ABCD"):
        one(t, key, f"Sensor reference voltage {letter}: circuit range or performance problem",
            f"Napięcie odniesienia czujników {letter}: obwód poza zakresem lub niewłaściwe działanie")


def reductant(t):
    """The selective catalytic reduction's reductant (urea) system and the NOx inducement codes."""
    one(t, "P202A", "Reductant tank heater control circuit: open", "Obwód sterowania grzałki zbiornika reduktora: przerwa")
    one(t, "P202E", "Reductant injector: performance problem", "Wtryskiwacz reduktora: niewłaściwe działanie")
    run_at(t, hex_keys("P203A", 5), ("Reductant level sensor", "Czujnik poziomu reduktora"), RUN5)
    one(t, "P203F", "Reductant level too low", "Zbyt niski poziom reduktora")
    run_at(t, hex_keys("P204A", 5), ("Reductant pressure sensor", "Czujnik ciśnienia reduktora"), RUN5)
    one(t, "P204F", "Reductant system, bank 1: performance problem", "Układ reduktora, rząd 1: niewłaściwe działanie")
    run_at(t, hex_keys("P205A", 5), ("Reductant tank temperature sensor", "Czujnik temperatury zbiornika reduktora"), RUN5)
    one(t, "P207F", "Reductant quality: performance problem", "Jakość reduktora: niewłaściwa")
    run_at(t, hex_keys("P20B9", 4), ("Reductant heater A", "Grzałka reduktora A"), OPEN_PERF_LO_HI)
    run_at(t, hex_keys("P20BD", 4), ("Reductant heater B", "Grzałka reduktora B"), OPEN_PERF_LO_HI)
    causes = (
        ("empty reductant tank", "pusty zbiornik reduktora"),
        ("interrupted reductant dosing", "przerwane dozowanie reduktora"),
        ("insufficient reductant quality", "niewystarczająca jakość reduktora"),
        ("reductant consumption too low", "zbyt małe zużycie reduktora"),
        ("impeded exhaust gas recirculation valve", "utrudnione działanie zaworu recyrkulacji spalin"),
        ("exhaust gas recirculation deactivated", "recyrkulacja spalin wyłączona"),
    )
    for key, (en, pl) in zip(hex_keys("P2BA7", len(causes)), causes, strict=True):
        one(t, key, f"NOx emission limit exceeded: {en}", f"Przekroczony limit emisji NOx: {pl}")


def hybrid(t):
    """Further codes of the hybrid and electric drive block."""
    run_at(t, hex_keys("P0A86", 5), ("14 V power module current sensor", "Czujnik prądu modułu zasilania 14 V"), RUN5)
    one(t, "P0AA7", "Hybrid battery voltage isolation sensor circuit: fault", "Obwód czujnika izolacji napięcia akumulatora trakcyjnego: usterka")
    one(t, "P0AF1", "Drive motor inverter temperature sensor A: circuit intermittent", "Czujnik temperatury falownika silnika napędowego A: sygnał przerywany w obwodzie")
    one(t, "P0AFA", "Hybrid battery system voltage low", "Zbyt niskie napięcie układu akumulatora trakcyjnego")
    one(t, "P0AFB", "Hybrid battery system voltage high", "Zbyt wysokie napięcie układu akumulatora trakcyjnego")


def network(t):
    for key, en, pl in (
            ("U0133", "the active roll control module", "moduł aktywnej stabilizacji przechyłów"),
            ("U0136", "the rear differential control module", "moduł sterowania tylnego mechanizmu różnicowego"),
            ("U0137", "the trailer brake control module", "moduł sterowania hamulców przyczepy")):
        one(t, key, f"Lost communication with {en}", f"Utrata komunikacji: {pl}")


def families(t):
    named = {key for key, _, _ in t}
    added = []
    for family in (control_module, reductant, hybrid, network):
        family(added)
    t.extend(entry for entry in added if entry[0] not in named)
