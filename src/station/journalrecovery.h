#pragma once

namespace station {
class TfrmPrincipal;
}

// At start-up, the journals of tests that were not stored (a crash, a killed process, a power cut,
// a failed store; also those a later test set aside), the oldest test first: the evaluator is asked
// whether to recover each. Yes: its header, protocol and samples go into the station's live records
// and the test ends as a live one does (threshold dialog, then the store, under the next free number
// when its own has been taken since); its journal then follows the test's fate (SettleJournal). No,
// confirmed: the journal is renamed aside, never deleted. A journal that cannot be read is renamed
// aside with a message. None of this keeps the station from starting.
void RecoverInterruptedTest(station::TfrmPrincipal& window);
