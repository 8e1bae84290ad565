#pragma once

class TfrmPrincipal;

// At start-up, a journal left by a test that did not end (crash, killed process, power cut):
// the evaluator is asked whether to recover it. Yes: its header, protocol and samples go into the
// station's live records and the test ends as a live one does (threshold dialog, then the store);
// the journal goes once the test is done with. No, confirmed: the journal is renamed aside, never
// deleted. A journal that cannot be read is renamed aside with a message. None of this keeps the
// station from starting.
void RecoverInterruptedTest(TfrmPrincipal& window);
