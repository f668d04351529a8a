/*
 * Carries out the device's commands over two HID channels. Most operations go through Command,
 * which builds one 64-byte packet, holds the command lock and runs Exchange; MapReply then turns
 * the reply into a result code. Chunked splits longer transfers into packets of the mode's chunk
 * size, each with a rising 16-bit offset. Light frames take a separate path: SendLightFrame calls
 * ExchangePlain under the light lock, and it drops frames while a logged exchange has the busy
 * flag set. A link opened with OpenLink is needed first; while it is closed, the operations here
 * return LINK_NOT_READY.
 */
#include "link/command_link.h"

#include <algorithm>
#include <cstring>

#include "link/command_packet.h"
#include "platform/debug.h"
#include "platform/tick.h"

const char* LinkResultName(int result) {
    switch (result) {
        case LINK_OK:
            return "LINK_OK";
        case LINK_NOT_READY:
            return "LINK_NOT_READY";
        case LINK_WRITE_FAILED:
            return "LINK_WRITE_FAILED";
        case LINK_DEVICE_ABSENT:
            return "LINK_DEVICE_ABSENT";
        case LINK_STATUS_FF:
            return "LINK_STATUS_FF";
        case LINK_STATUS_FE:
            return "LINK_STATUS_FE";
        case LINK_BAD_BANK:
            return "LINK_BAD_BANK";
        default:
            return "LINK_?";
    }
}

// A failed exchange keeps its own code. Only a reply that was actually exchanged has its status
// byte checked, where 0xFF and 0xFE are the two error statuses.
int MapReply(int exchangeResult, const uint8_t* reply) {
    if (exchangeResult != LINK_OK) {
        return exchangeResult;
    }
    if (reply[packet::kStatus] == 0xFF) {
        return LINK_STATUS_FF;
    }
    if (reply[packet::kStatus] == 0xFE) {
        return LINK_STATUS_FE;
    }
    return LINK_OK;
}

CCommandLink::CCommandLink() = default;

CCommandLink::~CCommandLink() {
    CloseLink();
}

void CCommandLink::SetMode(int mode) {
    // Any value other than LINK_MODE_RECEIVER selects wired mode, so an unknown mode falls back to
    // the cable settings.
    m_receiverMode = mode == LINK_MODE_RECEIVER;
    m_chunkSize = m_receiverMode ? kReceiverChunk : kWiredChunk;
}

bool CCommandLink::SetKeyTableSize(uint16_t size) {
    // The capacity is 512, the size of the key table that ReadKeyTable and WriteKeyTable move. On
    // a rejected size, the previous size stays.
    if (size > m_keyTableCapacity) {
        return false;
    }
    m_keyTableSize = size;
    return true;
}

bool CCommandLink::OpenLink(const std::wstring& path, bool receiver) {
    CloseChannels();  // wakes an exchange that waits in a read or write, so the I/O lock comes free
    CAutoLock io(m_ioLock);
    CloseChannels();  // a switch leaves no channel of the old mode open, and a failed one no open link
    CHidChannel& channel = receiver ? m_receiver : m_wired;
    if (!channel.Open(path, true, true, true, false)) {
        return false;
    }
    m_open = true;
    // The mode is set only after the channel opened. A failed open returns with the old mode and
    // with the link closed.
    SetMode(receiver ? LINK_MODE_RECEIVER : LINK_MODE_WIRED);
    return true;
}

void CCommandLink::CloseLink() {
    CloseChannels();  // wakes an exchange that waits in a read or write, so the I/O lock comes free
    CAutoLock io(m_ioLock);
    CloseChannels();
}

void CCommandLink::CloseChannels() {
    m_open = false;
    m_wired.Close();
    m_receiver.Close();
}

void CCommandLink::LogPacket(const wchar_t* title, const uint8_t* p) const {
    if (!DebugEnabled()) {
        return;  // nobody reads the dump; skip formatting it
    }
    DebugLine(title);
    DebugLine(FormatPacketLine(p));
    DebugLine(FormatPacketLine(p + 32));
}

int CCommandLink::Exchange(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                           uint32_t replyLength, uint32_t* outBytes) {
    // The busy flag covers the whole exchange, both the write and the reads. SendLightFrame drops
    // frames while it is set, so light traffic does not flood the device during a command.
    m_busy.store(true, std::memory_order_relaxed);
    if (outBytes != nullptr) {
        *outBytes = 0;
    }
    int result = LINK_NOT_READY;
    if (IsOpen()) {
        CommandPacket out{};
        // The request is copied into a zeroed packet. A short request is padded with zeros, and
        // anything past 64 bytes is cut off.
        std::memcpy(out.data(), request, std::min<size_t>(requestLength, kPacketSize));
        LogPacket(L"命令", out.data());
        CHidChannel& channel = ActiveChannel();
        const int timeout = TimeoutMs();
        bool written;
        {
            // The I/O lock is held only for the write and again for each read, not across the
            // pair. Closing the link can therefore get in between, and so can a light frame.
            CAutoLock io(m_ioLock);
            written = channel.WriteReport(out.data(), kPacketSize, nullptr, timeout);
        }
        if (!written) {
            result = LINK_WRITE_FAILED;
        } else {
            CommandPacket in{};
            uint32_t bytes = 0;
            const uint32_t want = std::min<uint32_t>(replyLength, kPacketSize);
            // Up to two reads are made. A reply whose command byte differs from the request's,
            // such as a stray light-frame reply, is passed over once, and the next report is read.
            for (int attempt = 0; attempt < 2; ++attempt) {
                bool ok;
                {
                    CAutoLock io(m_ioLock);
                    ok = channel.ReadReport(in.data(), want, &bytes, timeout);
                }
                result = ok ? LINK_OK : LINK_NOT_READY;
                // Only a report actually read is looked at: a failed read leaves stale bytes.
                if (ok && in[packet::kCommand] == out[packet::kCommand]) {
                    break;
                }
                // In receiver mode, a reply carrying the receiver-link query id in place of the
                // echo is taken to mean the device behind the receiver is absent.
                if (ok && m_receiverMode && in[packet::kCommand] == CMD_QUERY_RECEIVER_LINK) {
                    result = LINK_DEVICE_ABSENT;
                    break;
                }
            }
            // The reply buffer gets want bytes whatever the result, so callers must check the
            // result before using it.
            std::memcpy(reply, in.data(), want);
            if (outBytes != nullptr) {
                *outBytes = bytes;
            }
            LogPacket(L"返回", in.data());
        }
    }
    m_busy.store(false, std::memory_order_relaxed);
    return result;
}

int CCommandLink::ExchangePlain(const uint8_t* request, uint32_t requestLength, uint8_t* reply,
                                uint32_t replyLength, uint32_t* outBytes) {
    if (outBytes != nullptr) {
        *outBytes = 0;
    }
    if (!IsOpen()) {
        return LINK_NOT_READY;
    }
    CommandPacket out{};
    std::memcpy(out.data(), request, std::min<size_t>(requestLength, kPacketSize));
    {
        CAutoLock io(m_ioLock);
        // This path always uses the wired channel and the wired time limit, whatever the mode. A
        // failed write returns before any read.
        if (!m_wired.WriteReport(out.data(), kPacketSize, nullptr, kWiredTimeoutMs)) {
            return LINK_WRITE_FAILED;
        }
    }
    CAutoLock io(m_ioLock);
    // The reply is read straight into the caller's buffer, with no check of the command echo.
    const bool ok =
        m_wired.ReadReport(reply, std::min<uint32_t>(replyLength, kPacketSize), outBytes, kWiredTimeoutMs);
    return ok ? LINK_OK : LINK_NOT_READY;
}

int CCommandLink::Command(uint8_t command, uint8_t length, uint16_t offset, const uint8_t* payload,
                          uint8_t* reply) {
    const CommandPacket request = BuildCommandPacket(command, length, offset, payload);
    // The command lock serializes whole request and reply pairs between threads that send
    // commands. The light path uses its own lock instead.
    CAutoLock lock(m_commandLock);
    return MapReply(Exchange(request.data(), kPacketSize, reply, kPacketSize, nullptr), reply);
}

int CCommandLink::Chunked(uint8_t command, uint32_t total, uint8_t chunk, uint32_t baseOffset,
                          const uint8_t* source, uint8_t* destination) {
    if (!IsOpen()) {
        return LINK_NOT_READY;
    }
    // For example, base 0xFFF0 with total 32 ends at 0x10010, past 0x10000, so nothing is sent.
    // Base 0xFFE0 with total 32 ends exactly at 0x10000 and is allowed.
    if (uint64_t(baseOffset) + total > 0x10000) {
        return LINK_WRITE_FAILED;  // the offset field would wrap to the start of the memory
    }
    CommandPacket reply{};
    int result = LINK_OK;
    for (uint32_t position = 0; position < total; position += chunk) {
        // Every chunk is full except the last. For example, 34 bytes in 24-byte chunks go as 24 at
        // offset 0, then 10 at offset 24. With total 0 nothing is sent and the result is LINK_OK.
        const uint32_t length = position + chunk < total ? chunk : total - position;
        // A null source sends chunks with no payload, which the read commands use. A write passes
        // its data advanced to the chunk's position.
        result = Command(command, static_cast<uint8_t>(length), static_cast<uint16_t>(baseOffset + position),
                         source != nullptr ? source + position : nullptr, reply.data());
        if (result != LINK_OK) {
            break;
        }
        if (destination != nullptr) {
            // Chunks already read stay in destination when a later chunk fails.
            std::memcpy(destination + position, reply.data() + packet::kPayload, length);
        }
    }
    return result;
}

int CCommandLink::BeginTransfer() {
    CommandPacket reply{};
    return IsOpen() ? Command(CMD_BEGIN_TRANSFER, 0, 0, nullptr, reply.data()) : LINK_NOT_READY;
}

int CCommandLink::EndTransfer() {
    if (!IsOpen()) {
        return LINK_NOT_READY;
    }
    // There is a 10 ms pause before the end-of-transfer command.
    SleepMs(10);
    CommandPacket reply{};
    return Command(CMD_END_TRANSFER, 0, 0, nullptr, reply.data());
}

int CCommandLink::ReadDeviceInfo(uint8_t* destination34) {
    uint8_t info[kDeviceInfoSize] = {};
    // The info is read into a local buffer, so destination34 is left untouched when any chunk
    // fails.
    const int result = Chunked(CMD_READ_DEVICE_INFO, kDeviceInfoSize, m_chunkSize, 0, nullptr, info);
    if (result == LINK_OK) {
        std::memcpy(destination34, info, kDeviceInfoSize);
    }
    return result;
}

int CCommandLink::ReadSettings(uint8_t* destination, uint32_t count, uint16_t base) {
    return Chunked(CMD_READ_SETTINGS, count, m_chunkSize, base, nullptr, destination);
}

int CCommandLink::WriteSettings(const uint8_t* source, uint32_t count, uint16_t base) {
    return Chunked(CMD_WRITE_SETTINGS, count, m_chunkSize, base, source, nullptr);
}

int CCommandLink::ReadKeyTable(uint8_t* destination) {
    return Chunked(CMD_READ_KEY_TABLE, m_keyTableSize, m_chunkSize, 0, nullptr, destination);
}

int CCommandLink::WriteKeyTable(const uint8_t* source, int bank) {
    if (bank != 0) {
        return LINK_BAD_BANK;
    }
    // Only bank 0 gets this far, so the base offset is always 0.
    return Chunked(CMD_WRITE_KEY_TABLE, m_keyTableSize, m_chunkSize, static_cast<uint32_t>(bank) * 512,
                   source, nullptr);
}

int CCommandLink::WriteKeyLightMask(const uint8_t* source, uint32_t count, uint32_t index) {
    if (!IsOpen()) {
        return LINK_NOT_READY;
    }
    if (count > kMaxPayload) {
        return LINK_WRITE_FAILED;  // one packet carries at most 56 bytes
    }
    CommandPacket reply{};
    // The offset is three per index. For example, index 5 writes at offset 15.
    return Command(CMD_WRITE_KEY_LIGHT_MASK, static_cast<uint8_t>(count), static_cast<uint16_t>(index * 3),
                   source, reply.data());
}

int CCommandLink::SendLightFrame(const uint8_t* source, uint32_t count) {
    if (!IsOpen()) {
        return LINK_NOT_READY;
    }
    CommandPacket reply{};
    int result = LINK_OK;
    const uint8_t chunk = m_chunkSize;
    for (uint32_t position = 0; position < count; position += chunk) {
        const uint32_t length = position + chunk < count ? chunk : count - position;
        const CommandPacket request = BuildCommandPacket(CMD_SEND_LIGHT_FRAME, static_cast<uint8_t>(length),
                                                         static_cast<uint16_t>(position), source + position);
        int exchanged = LINK_OK;  // a skipped packet counts as sent
        // A busy logged exchange makes the chunk be skipped rather than waited for. The frame is
        // then sent only in part, yet the call still reports success.
        if (IsBusy()) {
            DebugLine(L"放弃灯光数据");
        } else if (!m_receiverMode) {
            CAutoLock lock(m_lightLock);
            exchanged = ExchangePlain(request.data(), kPacketSize, reply.data(), kPacketSize, nullptr);
        }
        result = MapReply(exchanged, reply.data());
        if (result != LINK_OK) {
            break;
        }
    }
    return result;
}

int CCommandLink::WriteOutputReport(const uint8_t* report, uint32_t length) {
    if (!IsOpen()) {
        return LINK_NOT_READY;
    }
    // The light lock is taken before the I/O lock, in the nesting order the class keeps. This
    // report therefore never lands inside a light-frame exchange.
    CAutoLock light(m_lightLock);
    CAutoLock io(m_ioLock);
    return m_wired.WriteReport(report, length, nullptr, kWiredTimeoutMs) ? LINK_OK : LINK_WRITE_FAILED;
}

int CCommandLink::WriteMacroData(const uint8_t* source, uint32_t count) {
    return Chunked(CMD_WRITE_MACRO_DATA, count, m_chunkSize, 0, source, nullptr);
}

int CCommandLink::WriteShootData(const uint8_t* source, uint32_t count) {
    // The chunk size is always the wired one, 56 bytes, even in receiver mode.
    return Chunked(CMD_WRITE_SHOOT_DATA, count, kWiredChunk, 0, source, nullptr);
}

int CCommandLink::ReadStatus(uint8_t* destination, uint32_t count, uint16_t offset) {
    if (!IsOpen()) {
        return LINK_NOT_READY;
    }
    if (count > kMaxPayload) {
        return LINK_WRITE_FAILED;  // a reply carries at most 56 bytes
    }
    CommandPacket reply{};
    const int result = Command(CMD_READ_STATUS, static_cast<uint8_t>(count), offset, nullptr, reply.data());
    if (result == LINK_OK) {
        // Only the requested count of payload bytes is copied, and only on success.
        std::memcpy(destination, reply.data() + packet::kPayload, count);
    }
    return result;
}

int CCommandLink::ReadKeyExtraTable(uint8_t* destination) {
    // The size is a third of the key table. For example, a 512-byte table gives 170 bytes.
    return Chunked(CMD_READ_KEY_EXTRA_TABLE, m_keyTableSize / 3u, m_chunkSize, 0, nullptr, destination);
}

int CCommandLink::StartHostLighting() {
    CommandPacket reply{};
    return IsOpen() ? Command(CMD_START_HOST_LIGHTING, 0, 0, nullptr, reply.data()) : LINK_NOT_READY;
}

bool CCommandLink::QueryReceiverLink() {
    if (!m_receiverMode) {
        return true;
    }
    const CommandPacket request = BuildCommandPacket(CMD_QUERY_RECEIVER_LINK, 0, 0, nullptr);
    CommandPacket reply{};
    int result;
    {
        CAutoLock lock(m_commandLock);
        // Exchange is called directly, not through Command, so the raw exchange result is checked
        // here together with the reply.
        result = Exchange(request.data(), kPacketSize, reply.data(), kPacketSize, nullptr);
    }
    const uint8_t status = reply[packet::kStatus];
    // The device counts as reachable only when the exchange succeeded, the first payload byte is
    // 0xFF and the status is neither error value. A reply that was never filled stays zero and
    // gives false.
    return result == LINK_OK && reply[packet::kPayload] == 0xFF && status != 0xFF && status != 0xFE;
}
