#include "codelist/ConversionError.h"

#include "codelist/Messages.h"
#include "codelist/TextCodec.h"

namespace quv {

ConversionError::ConversionError(ErrorKind kind, std::int64_t line, std::u16string reason, std::u16string path)
    : kind_(kind), line_(line), reason_(std::move(reason)), path_(std::move(path)), what_(ToUtf8(Message()))
{
}

ConversionError ConversionError::RefusedLine(std::int64_t line, std::u16string_view reason)
{
    return {ErrorKind::RefusedLine, line, std::u16string(reason), {}};
}

ConversionError ConversionError::EmptySource()
{
    return {ErrorKind::EmptySource, 0, std::u16string(Messages::SourceEmpty), {}};
}

ConversionError ConversionError::SourceUnreadable(std::u16string path)
{
    return {ErrorKind::SourceUnreadable, 0, std::u16string(Messages::SourceUnreadable), std::move(path)};
}

ConversionError ConversionError::OutputUnwritable(std::u16string path)
{
    return {ErrorKind::OutputUnwritable, 0, std::u16string(Messages::OutputUnwritable), std::move(path)};
}

ConversionError ConversionError::WithPath(std::u16string path) const
{
    return {kind_, line_, reason_, std::move(path)};
}

std::u16string ConversionError::Message() const
{
    switch (kind_) {
    case ErrorKind::RefusedLine: {
        std::u16string text = Messages::Decimal(line_);
        text += u"行目: ";
        text += reason_;
        text += Messages::NewLine;
        text += Messages::ConversionAborted;
        return text;
    }
    case ErrorKind::EmptySource:
        return reason_;
    case ErrorKind::SourceUnreadable:
    case ErrorKind::OutputUnwritable:
        return reason_ + std::u16string(Messages::NewLine) + path_;
    }
    return reason_;
}

}  // namespace quv
