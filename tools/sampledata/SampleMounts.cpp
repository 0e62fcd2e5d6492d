/*
 * Builds the riding table and writes the two mount actors its rows name; the shared model
 * constants keep the rows and the actor folders in step.
 */
#include "tools/sampledata/SampleMounts.h"

#include "tools/charmodels/CharModelWriter.h"

namespace {

constexpr std::uint32_t kNameWidth = 32;

} // namespace

TableWriter BuildSampleRiding(std::uint32_t version, std::uint32_t rows) {
    TableWriter writer(version);
    writer.SetScrambled(true);
    writer.AddColumn("Id", TableColumnType::U16, 2);
    writer.AddColumn("Model", TableColumnType::Text, kNameWidth);
    writer.AddColumn("Reserved1", TableColumnType::Text, kNameWidth);
    writer.AddColumn("RiderPose", TableColumnType::Text, kNameWidth);
    writer.AddColumn("ActionFile", TableColumnType::Text, kNameWidth);
    writer.AddColumn("Reserved2", TableColumnType::Text, 34);
    writer.AddColumn("Texture", TableColumnType::Text, kNameWidth);
    for (std::uint32_t i = 0; i < rows; i++) {
        // Ids run from 1 to 65534 and then start again, so 0 and 65535 never occur: i = 65533
        // gives 65534, i = 65534 gives 1.
        const auto id = static_cast<std::uint16_t>(1 + i % 65534);
        TableRecord record;
        record.U16(id);
        record.Text(id == kSampleSpecialMountId ? kSampleSpecialMountModel : kSampleMountModel,
                    kNameWidth);
        // The zero runs must match the reserved columns' widths, 32 and 34, to keep the pose at 66
        // and the texture at 164.
        record.Zeros(kNameWidth).Text(kSampleRiderPose, kNameWidth).Text("-", kNameWidth);
        record.Zeros(34).Text("-", kNameWidth);
        writer.AddRecord(record);
    }
    return writer;
}

bool WriteSampleMounts(const std::string& folder, std::string& error) {
    CharBodyOptions options;
    options.face = false;
    options.eyeShape = false;
    options.hairParts = 0;
    for (const char* model : {kSampleMountModel, kSampleSpecialMountModel}) {
        options.rootName = std::string(model) + "Root";
        // Compares addresses, not letters, which works because the loop takes its pointers from
        // these same arrays. Both branches set every colour, as options carries over from one pass
        // to the next.
        options.red = model == kSampleMountModel ? 150 : 90;
        options.green = model == kSampleMountModel ? 110 : 140;
        options.blue = model == kSampleMountModel ? 70 : 110;
        if (!WriteMountActor(folder, model, options, true, error)) {
            return false;
        }
    }
    return true;
}
