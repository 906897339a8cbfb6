#pragma once

namespace qv {

class DataDirectory;

// Makes the data folder (with its parents) and the month and reminder files that are missing
// in it, each empty, without asking: for the per-user default folder at the first start, where
// the user chose nothing that could be confirmed. Existing files are never touched. 0 when every
// file is there; otherwise the errno value of the first failure.
int CreateAlmanac(const DataDirectory& directory);

// Copies the data files of `from` into the existing folder `to`, replacing files of the same
// names there (a file `from` lacks is made empty). 0 on success, else the errno value.
int CopyAlmanac(const DataDirectory& from, const DataDirectory& to);

// The mode a new data file of the folder gets: the read and write bits of its first data file
// that is there, plus the owner's (so a folder its owner shares with a group stays shared), else
// 0600.
unsigned DataFileMode(const DataDirectory& directory);

// True when none of the data files holds anything (missing files count as empty): the almanac
// has no entry yet.
bool AlmanacIsEmpty(const DataDirectory& directory);

} // namespace qv
