#pragma once

#include <string>

namespace qv {

class LineReader;
class Prompter;

// Opens a data file for reading. When it does not exist, asks `question` and, on Yes, creates it
// empty (and first the directory `createDirectory`, one level, when that is not empty); with
// `ask` false it is created without a question, for a caller whose user already asked for the
// file to be written. An existing file that cannot be read is reported, never replaced.
bool OpenDataFileForReading(const std::string& path, const std::string& question,
                            const std::string& createDirectory, Prompter& prompter,
                            LineReader& file, bool ask = true);

// "The file <path> not Found.\nWould you like to create one?"
std::string MissingFileQuestion(const std::string& path);

// A short, user-facing reason for an errno value ("the disk is full", ...).
std::string DescribeError(int error);

} // namespace qv
