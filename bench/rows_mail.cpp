// Mail hand-over: EnvoiMail with a large attachment into a sendmail that
// discards its input, against base64 encoding the same file to /dev/null.
#include "bench/inputs.h"
#include "bench/measure.h"
#include "bench/rows.h"

#include <filesystem>
#include <fstream>

namespace vorlane::bench {

std::vector<Row> mailRows(const Options& options) {
    constexpr double maxRssMb = 64;
    const std::uint64_t size = options.quick ? (1u << 20) : 50u * 1000 * 1000;
    const std::string attachment = options.work + "/attachment.bin";
    writeRandomFile(attachment, size);
    // Reads the whole message, as a real sendmail would, and keeps nothing.
    const std::string sendmail = options.work + "/discarding-sendmail";
    std::ofstream(sendmail) << "#!/bin/sh\nexec cat > /dev/null\n";
    std::filesystem::permissions(sendmail, std::filesystem::perms::owner_all);

    auto ours = [&] {
        return runProcess({options.tools + "/vorlane_bench_mail", sendmail, attachment});
    };
    auto peer = [&] { return runProcess({"base64", attachment}); };
    const auto [handOver, base64] = inTurns(options.repeats, ours, peer);
    const Sample memory = medianOf(options.repeats, [&] {
        return runMeasuringMemory({options.tools + "/vorlane_bench_mail", sendmail, attachment});
    });

    Row row("mail hand-over", "ms", 2);
    row.ours = handOver.seconds * 1000;
    row.peer = base64.seconds * 1000;
    const double rssMb = memory.peakRssKb / 1024.0;
    row.extraHolds = rssMb < maxRssMb;
    row.measured = handOver.exitCode == 0 && memory.exitCode == 0 && base64.exitCode == 0;
    char note[96];
    std::snprintf(note, sizeof note, "%llu MB; peak RSS %.1f MB (goal < %.0f MB)",
                  static_cast<unsigned long long>(size / 1000000 ? size / 1000000 : 1), rssMb,
                  maxRssMb);
    row.note = note;
    if (handOver.exitCode != 0 || memory.exitCode != 0)
        row.note = "EnvoiMail failed";
    else if (base64.exitCode != 0)
        row.note = "base64 failed";
    return {row};
}

} // namespace vorlane::bench
