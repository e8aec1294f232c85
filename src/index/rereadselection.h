// Which unchanged files a check reads again. A check always reads the files
// that are new or whose stat changed; the unchanged ones it reads as the user
// asks: all of them, the N% verified longest ago, those not verified for some
// time, or as many as fit in a time budget, oldest first. Oldest first is
// what makes repeated partial checks fair: runs of --percent 10 read every
// file once before any file twice, since a file read moves to the back.
#pragma once

#include "index/indexrecord.h"

#include <cstdint>
#include <vector>

struct TRereadPolicy {
    enum TKind : uint8_t { rkAll, rkPercent, rkOlderThan, rkBudget };
    TKind Kind = rkAll;
    int Percent = 100;        // rkPercent: 0 to 100
    int64_t AgeNs = 0;        // rkOlderThan: last read at least this long ago
    int64_t BudgetNs = 0;     // rkBudget: the time the whole check may take
};

// Whether Policy re-reads every unchanged file.
bool RereadsEveryFile(const TRereadPolicy& Policy);

// Candidates (unchanged files not read yet in this check, in path order) in
// the order they are to be read, oldest first (ties by path), cut to what
// Policy asks.
// Indexed: the files of the index the check covers; AlreadyRead: those this
// check had read before it was stopped and resumed, which count towards a
// percentage. A budget cuts nothing here: the reading stops when it is spent.
std::vector<const TRecordHead*> SelectRereads(std::vector<const TRecordHead*> Candidates,
                                               const TRereadPolicy& Policy, int64_t Indexed, int64_t AlreadyRead,
                                               int64_t NowNs);
