#pragma once
// One request for every job: what a front end asks the job layer to do. The
// command line fills it from its options, the page from the files chosen,
// the window from its ConversionRequest (app/Conversion.h); each job reads
// the fields it needs and plans the rest (app/OutputPlan.h).

#include "cheats/rules/CheatImport.h"
#include "codelist/ConversionHost.h"
#include "consoles/Consoles.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace quv {

enum class ConversionOutcome {
    Completed,  // the job read its sources to the end (warnings allowed)
    Stopped,    // the user stopped it; a conversion's output holds what was converted
    Failed,     // refused or an I/O error: nothing written, the error reported
    // List and build: no console was given and no source is a list that
    // tells one (cheat files never do). Nothing was reported: the front end
    // asks for the console its own way.
    ConsoleNeeded,
};

enum class JobKind {
    Convert,  // a list to the other form, beside itself; replaced only when complete
    Check,    // read as the conversion would, report everything, write nothing
    Import,   // emulator cheat files into one text list
    Export,   // a list into emulator cheat files, one per game
    List,     // what a device list built from the sources would hold
    Build,    // the one list that goes on the device
};

struct JobSource {
    // The file; for a streamed source, the name it was chosen under.
    std::u16string Path;
    // Set by a front end without files (the page): the bytes and their
    // time, read instead of the file.
    std::istream* Stream = nullptr;
    SourceTime Modified{};
    // List and build: a cheat file of this format whatever its name and
    // lines look like (codes the page was given as a pasted listing).
    std::optional<CheatFormat> Format{};
};

struct JobRequest {
    JobKind Job = JobKind::Convert;
    // A conversion, a check and an export read the first; the others read all, in order.
    std::vector<JobSource> Sources;
    // None: told from the list's first bytes (for a build or a list, the
    // first list's; cheat files alone need one).
    std::optional<Machine> Console;
    // A console given against what the list's first bytes say is reported,
    // unless the front end's choice is its own design (the window's).
    bool QuietConsoleChoice = false;
    // Convert, check, export: none, from the source's extension.
    std::optional<quv::Direction> Direction;
    // Convert: empty, beside the source with the other extension. Import:
    // empty, the first source's name with ".txt" (".quv.txt" for a ".txt"). Export: the folder, empty
    // for the list's own. Build: the list (.bin or .txt), required.
    std::u16string OutputPath;
    // Convert only, for a front end without files: the output's bytes go here.
    std::ostream* OutputStream = nullptr;
    bool Force = false;   // import, export, build: replace outputs that exist
    bool DryRun = false;  // make and show the plan, write nothing
    // Import: none, told from each file. Export: none, RetroArch's.
    std::optional<CheatFormat> Format;
    // Import: the game's title, for one file whose name is no title (a
    // listing, an emulator's file named after the disc's serial); empty, as
    // the file tells it.
    std::u16string Title;
    // Build: each chooses games (app/BuildJob.h's SelectGames): all digits,
    // the game of that number in the list; a disc serial, the games of that
    // disc; a title that is the pattern (its region aside), that game alone;
    // else the titles that hold its words whole, in any letter case and
    // width. None: every game.
    std::vector<std::u16string> Games;
    // Build: whole games in order into OUT-1.bin, OUT-2.bin, ..., each within
    // the limit, instead of refusing a list that does not fit.
    bool Split = false;
};

// A request for `job` over files given by path.
JobRequest RequestFor(JobKind job, const std::vector<std::u16string>& paths);
// The paths of the request's sources, in order.
std::vector<std::u16string> SourcePaths(const JobRequest& request);

}  // namespace quv
