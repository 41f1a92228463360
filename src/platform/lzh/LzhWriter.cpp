// The -lh5- coder and the level-2 header of the LZH writer.
//
// The coded data is a row of blocks. Each block starts with the number of
// codes it holds (16 bits), then three Huffman code tables: the "temp" table
// (19 codes) that codes the lengths of the character table, the character
// table (510 codes: 256 literal bytes and the match lengths 3 to 256) and the
// position table (14 codes: the bit length of a match distance minus one).
// Then come the codes themselves; a position code is followed by the low bits
// of the distance. Bits are written from the most significant end.
#include "platform/lzh/Lzh.h"

#include "platform/sys/Files.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <vector>

namespace vk::lzh {

namespace {

constexpr int kDicBit = 13;
constexpr int kWindow = 1 << kDicBit;  // 8192
constexpr int kWindowMask = kWindow - 1;
constexpr int kMaxMatch = 256;
constexpr int kThreshold = 3;
constexpr int kNC = 255 + kMaxMatch + 2 - kThreshold;  // 510 character codes
constexpr int kNP = kDicBit + 1;                       // 14 position codes
constexpr int kNT = 16 + 3;                            // 19 temp codes
constexpr int kPBit = 4;
constexpr int kTBit = 5;
constexpr int kCBit = 9;
constexpr int kMaxCodeLen = 16;
// Codes per block: the block header counts them in 16 bits.
constexpr int kBlockCodes = 0x4000;

// Match search: candidates followed per position, fewer once a good match is
// in hand; no search for a better match after one this long.
constexpr int kMaxChain = 128;
constexpr int kGoodMatch = 32;
constexpr int kLazyMatch = 64;
// A three-byte match further away costs more than three literals.
constexpr int kTooFar = 4096;

constexpr int kHashBits = 15;
constexpr int kHashSize = 1 << kHashBits;

class BitWriter {
public:
    explicit BitWriter(QByteArray& out) : out_(out) {}
    // Writes the low `bits` bits of value (bits <= 16).
    void put(int bits, uint32_t value)
    {
        if (bits <= 0)
            return;
        buf_ = (buf_ << bits) | (value & ((1u << bits) - 1));
        n_ += bits;
        while (n_ >= 8) {
            n_ -= 8;
            out_.append(char((buf_ >> n_) & 0xFF));
        }
        buf_ &= (1u << n_) - 1;
    }
    void flush()
    {
        if (n_ > 0)
            out_.append(char((buf_ << (8 - n_)) & 0xFF));
        n_ = 0;
        buf_ = 0;
    }

private:
    QByteArray& out_;
    uint32_t buf_ = 0;
    int n_ = 0;
};

// Code lengths of a Huffman code for the frequencies, none longer than
// maxLen. Unused symbols get 0. With two or more symbols in use the code is
// complete (its lengths fill the code space exactly), as the readers demand.
std::vector<uint8_t> codeLengths(const std::vector<uint32_t>& freq, int maxLen)
{
    const int n = int(freq.size());
    std::vector<uint8_t> len(n, 0);
    std::vector<int> used;
    for (int i = 0; i < n; ++i)
        if (freq[i])
            used.push_back(i);
    if (used.size() < 2) {
        return len;
    }
    // Huffman tree over the used symbols: nodes 0..m-1 are leaves.
    const int m = int(used.size());
    std::vector<uint64_t> weight(2 * m);
    std::vector<int> parent(2 * m, -1);
    for (int i = 0; i < m; ++i)
        weight[i] = freq[used[i]];
    auto cmp = [&](int a, int b) { return weight[a] > weight[b] || (weight[a] == weight[b] && a > b); };
    std::vector<int> heap(m);
    std::iota(heap.begin(), heap.end(), 0);
    std::make_heap(heap.begin(), heap.end(), cmp);
    int next = m;
    while (heap.size() > 1) {
        std::pop_heap(heap.begin(), heap.end(), cmp);
        const int a = heap.back();
        heap.pop_back();
        std::pop_heap(heap.begin(), heap.end(), cmp);
        const int b = heap.back();
        heap.pop_back();
        weight[next] = weight[a] + weight[b];
        parent[a] = parent[b] = next;
        heap.push_back(next);
        std::push_heap(heap.begin(), heap.end(), cmp);
        ++next;
    }
    // Depth of every leaf; the root is the last node made.
    std::vector<int> depth(next, 0);
    for (int i = next - 2; i >= 0; --i)
        depth[i] = depth[parent[i]] + 1;
    std::vector<int> count(std::max(m, maxLen) + 2, 0);
    int maxDepth = 0;
    for (int i = 0; i < m; ++i) {
        ++count[depth[i]];
        maxDepth = std::max(maxDepth, depth[i]);
    }
    // Too long codes: move pairs of the deepest leaves up, keeping the code
    // complete (a leaf higher up becomes the parent of one of them).
    for (int i = maxDepth; i > maxLen; --i) {
        while (count[i] > 0) {
            int j = i - 2;
            while (count[j] == 0)
                --j;
            count[i] -= 2;
            count[i - 1] += 1;
            count[j + 1] += 2;
            count[j] -= 1;
        }
    }
    // The most frequent symbols take the shortest lengths.
    std::vector<int> order(used);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return freq[a] > freq[b]; });
    int k = 0;
    for (int l = 1; l <= maxLen; ++l)
        for (int c = 0; c < count[l]; ++c)
            len[order[k++]] = uint8_t(l);
    return len;
}

// Canonical codes for the lengths: shorter codes first, then by symbol.
std::vector<uint16_t> canonicalCodes(const std::vector<uint8_t>& len)
{
    uint32_t count[kMaxCodeLen + 1] = {};
    for (uint8_t l : len)
        if (l)
            ++count[l];
    uint32_t start[kMaxCodeLen + 2] = {};
    uint32_t total = 0;
    for (int i = 1; i <= kMaxCodeLen; ++i) {
        start[i] = total;
        total += count[i] << (kMaxCodeLen - i);
    }
    std::vector<uint16_t> code(len.size(), 0);
    for (size_t c = 0; c < len.size(); ++c) {
        const int l = len[c];
        if (!l)
            continue;
        code[c] = uint16_t(start[l] >> (kMaxCodeLen - l));
        start[l] += 1u << (kMaxCodeLen - l);
    }
    return code;
}

// Gives a second code a count when fewer than two are in use.
void withTwoCodes(std::vector<uint32_t>& freq)
{
    int used = 0, last = -1;
    for (size_t i = 0; i < freq.size(); ++i)
        if (freq[i]) {
            ++used;
            last = int(i);
        }
    if (used == 0)
        freq[0] = freq[1] = 1;
    else if (used == 1)
        freq[last == 0 ? 1 : 0] = 1;
}

int bitLength(uint32_t v)
{
    int c = 0;
    while (v) {
        v >>= 1;
        ++c;
    }
    return c;
}

// The lengths of the temp table or the position table: 3 bits for lengths
// up to 6, longer ones as 7 followed by one 1 bit per step and a 0. After
// the third length of the temp table, 2 bits skip up to three zero lengths.
void writePtLen(BitWriter& bw, const std::vector<uint8_t>& len, int nbit, int special)
{
    int n = int(len.size());
    while (n > 0 && len[n - 1] == 0)
        --n;
    bw.put(nbit, n);
    int i = 0;
    while (i < n) {
        const int k = len[i++];
        if (k <= 6)
            bw.put(3, k);
        else
            bw.put(k - 3, (1u << (k - 3)) - 2);
        if (i == special) {
            // Never past the lengths sent: some readers refuse that.
            const int limit = std::min(6, n);
            while (i < limit && len[i] == 0)
                ++i;
            bw.put(2, i - special);
        }
    }
}

// Walks the character lengths as the temp table codes them: runs of zeros
// (symbols 0 to 2) and lengths k (symbol k + 2).
template <class Sink>
void walkCLen(const std::vector<uint8_t>& cLen, Sink code)
{
    int n = kNC;
    while (n > 0 && cLen[n - 1] == 0)
        --n;
    int i = 0;
    while (i < n) {
        const int k = cLen[i++];
        if (k == 0) {
            int count = 1;
            while (i < n && cLen[i] == 0) {
                ++i;
                ++count;
            }
            if (count <= 2) {
                for (int j = 0; j < count; ++j)
                    code(0, 0, 0);
            } else if (count <= 18) {
                code(1, 4, count - 3);
            } else if (count == 19) {
                code(0, 0, 0);
                code(1, 4, 15);
            } else {
                code(2, kCBit, count - 20);
            }
        } else {
            code(k + 2, 0, 0);
        }
    }
}

class Lh5Encoder {
public:
    explicit Lh5Encoder(QByteArray& out) : bw_(out)
    {
        codes_.reserve(kBlockCodes);
        positions_.reserve(kBlockCodes);
    }

    void literal(uint8_t c)
    {
        codes_.push_back(c);
        if (int(codes_.size()) >= kBlockCodes)
            sendBlock();
    }
    // A match of len bytes (3..256) at distance dist (1..8192).
    void match(int len, int dist)
    {
        codes_.push_back(uint16_t(len - kThreshold + 256));
        positions_.push_back(uint16_t(dist - 1));
        if (int(codes_.size()) >= kBlockCodes)
            sendBlock();
    }
    void finish()
    {
        if (!codes_.empty())
            sendBlock();
        bw_.flush();
    }

private:
    void sendBlock()
    {
        std::vector<uint32_t> cFreq(kNC, 0), pFreq(kNP, 0);
        for (uint16_t c : codes_)
            ++cFreq[c];
        for (uint16_t p : positions_)
            ++pFreq[bitLength(p)];

        bw_.put(16, uint32_t(codes_.size()));

        // Every table is sent as a full code of at least two codes: a table
        // with one code in use gets a second one that is never sent. (The
        // format has a one-code form, but libarchive refuses it for the
        // character and temp tables.)
        withTwoCodes(cFreq);
        withTwoCodes(pFreq);
        const std::vector<uint8_t> cLen = codeLengths(cFreq, kMaxCodeLen);
        const std::vector<uint16_t> cCode = canonicalCodes(cLen);
        std::vector<uint32_t> tFreq(kNT, 0);
        walkCLen(cLen, [&](int sym, int, int) { ++tFreq[sym]; });
        withTwoCodes(tFreq);
        const std::vector<uint8_t> tLen = codeLengths(tFreq, kMaxCodeLen);
        const std::vector<uint16_t> tCode = canonicalCodes(tLen);
        writePtLen(bw_, tLen, kTBit, 3);
        int n = kNC;
        while (n > 0 && cLen[n - 1] == 0)
            --n;
        bw_.put(kCBit, n);
        walkCLen(cLen, [&](int sym, int extraBits, int extra) {
            bw_.put(tLen[sym], tCode[sym]);
            bw_.put(extraBits, extra);
        });
        const std::vector<uint8_t> pLen = codeLengths(pFreq, kMaxCodeLen);
        const std::vector<uint16_t> pCode = canonicalCodes(pLen);
        writePtLen(bw_, pLen, kPBit, -1);

        size_t pi = 0;
        for (uint16_t c : codes_) {
            bw_.put(cLen[c], cCode[c]);
            if (c >= 256) {
                const uint16_t p = positions_[pi++];
                const int pc = bitLength(p);
                bw_.put(pLen[pc], pCode[pc]);
                if (pc > 1)
                    bw_.put(pc - 1, p);
            }
        }
        codes_.clear();
        positions_.clear();
    }

    BitWriter bw_;
    std::vector<uint16_t> codes_;
    std::vector<uint16_t> positions_;
};

void putLE(QByteArray& b, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

void setLE(QByteArray& b, int at, uint64_t v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Level-2 header of one -lh5- entry.
QByteArray level2Header(const QByteArray& name, qint64 packed, qint64 original, quint16 crc,
                        const QDateTime& modified)
{
    QByteArray h;
    putLE(h, 0, 2);  // whole header size, set below
    h.append("-lh5-");
    putLE(h, quint32(packed), 4);
    putLE(h, quint32(original), 4);
    putLE(h, quint32(qMax<qint64>(0, modified.toSecsSinceEpoch())), 4);
    h.append(char(0x20));  // attribute (archive)
    h.append(char(2));     // header level
    putLE(h, crc, 2);
    h.append('U');         // system of origin
    // Extended headers: each "type, data, size of the next one".
    const int crcExtSize = 1 + 2 + 2;
    const int nameExtSize = 1 + int(name.size()) + 2;
    putLE(h, crcExtSize, 2);
    h.append(char(0x00));  // header CRC, filled in below
    const int crcAt = int(h.size());
    putLE(h, 0, 2);
    putLE(h, nameExtSize, 2);
    h.append(char(0x01));  // file name
    h.append(name);
    putLE(h, 0, 2);        // no further extended header
    // A header size whose low byte is 0 would read as the end mark.
    if ((h.size() & 0xFF) == 0)
        h.append(char(0));
    setLE(h, 0, quint64(h.size()), 2);
    setLE(h, crcAt, Crc16(h.constData(), h.size()), 2);
    return h;
}

}  // namespace

quint16 Crc16(const char* data, qint64 size, quint16 crc)
{
    static const auto table = [] {
        std::array<quint16, 256> t{};
        for (int i = 0; i < 256; ++i) {
            quint16 r = quint16(i);
            for (int j = 0; j < 8; ++j)
                r = (r & 1) ? quint16((r >> 1) ^ 0xA001) : quint16(r >> 1);
            t[i] = r;
        }
        return t;
    }();
    const auto* p = reinterpret_cast<const uint8_t*>(data);
    for (qint64 i = 0; i < size; ++i)
        crc = quint16((crc >> 8) ^ table[(crc ^ p[i]) & 0xFF]);
    return crc;
}

QByteArray CompressLh5(const QByteArray& data)
{
    QByteArray out;
    const int n = int(data.size());
    if (n == 0)
        return out;
    out.reserve(n / 2 + 64);
    const auto* s = reinterpret_cast<const uint8_t*>(data.constData());
    Lh5Encoder enc(out);

    std::vector<int32_t> head(kHashSize, -1);
    std::vector<int32_t> prev(kWindow, -1);
    auto hashAt = [&](int i) {
        return ((uint32_t(s[i]) << 10) ^ (uint32_t(s[i + 1]) << 5) ^ s[i + 2]) & (kHashSize - 1);
    };
    auto insert = [&](int i) {
        if (i + 2 >= n)
            return;
        const uint32_t h = hashAt(i);
        prev[i & kWindowMask] = head[h];
        head[h] = i;
    };
    // The longest match at i longer than `better`, from the positions
    // already inserted; 0 when there is none.
    auto longest = [&](int i, int better, int* dist) {
        const int maxLen = std::min(kMaxMatch, n - i);
        if (maxLen < kThreshold || i + 2 >= n)
            return 0;
        int chain = better >= kGoodMatch ? kMaxChain / 4 : kMaxChain;
        int best = std::max(better, kThreshold - 1);
        if (best >= maxLen)
            return 0;
        int bestDist = 0;
        const int lower = i - kWindow;
        int cand = head[hashAt(i)];
        while (cand >= 0 && cand >= lower && chain-- > 0) {
            if (s[cand + best] == s[i + best] && s[cand] == s[i] && s[cand + 1] == s[i + 1]) {
                int len = 2;
                while (len < maxLen && s[cand + len] == s[i + len])
                    ++len;
                if (len > best) {
                    best = len;
                    bestDist = i - cand;
                    if (len >= maxLen)
                        break;
                }
            }
            const int nextCand = prev[cand & kWindowMask];
            if (nextCand >= cand)
                break;
            cand = nextCand;
        }
        if (bestDist == 0 || (best == kThreshold && bestDist > kTooFar))
            return 0;
        *dist = bestDist;
        return best;
    };

    // Lazy matching: a match is taken only when the next position does not
    // start a longer one.
    int i = 0;
    int prevLen = 0, prevDist = 0;
    bool pending = false;  // the byte at i - 1 is not coded yet
    while (i < n) {
        int curLen = 0, curDist = 0;
        if (!(pending && prevLen >= kLazyMatch))
            curLen = longest(i, pending ? prevLen : 0, &curDist);
        insert(i);
        if (pending && prevLen >= kThreshold && curLen <= prevLen) {
            enc.match(prevLen, prevDist);
            const int end = i - 1 + prevLen;
            for (int k = i + 1; k < end; ++k)
                insert(k);
            i = end;
            pending = false;
            prevLen = 0;
            continue;
        }
        if (pending)
            enc.literal(s[i - 1]);
        pending = true;
        prevLen = curLen;
        prevDist = curDist;
        ++i;
    }
    if (pending)
        enc.literal(s[n - 1]);
    enc.finish();
    return out;
}

QByteArray MakeArchive(const QString& entryName, const QByteArray& data, const QDateTime& modified, Entry* info)
{
    const QByteArray packed = CompressLh5(data);
    const quint16 crc = Crc16(data);
    const QByteArray name = entryName.toLocal8Bit();
    QByteArray out = level2Header(name, packed.size(), data.size(), crc, modified);
    out += packed;
    out.append(char(0));  // end of the archive
    if (info) {
        info->name = entryName;
        info->method = QStringLiteral("-lh5-");
        info->originalSize = data.size();
        info->packedSize = packed.size();
        info->crc = crc;
        info->modified = modified;
        info->headerLevel = 2;
    }
    return out;
}

bool WriteArchive(const QString& archivePath, const QString& entryName, const QString& sourceFile, Entry* info,
                  QString* error)
{
    auto fail = [&](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (entryName.isEmpty() || entryName.contains('/') || entryName.contains('\\') || entryName == "..")
        return fail(QStringLiteral("書庫に入れる名前が正しくありません: %1").arg(entryName));
    QFile src(sourceFile);
    if (!src.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("%1 を読み込めません。").arg(sourceFile));
    const qint64 expected = src.size();
    const QByteArray data = src.readAll();
    if (data.size() != expected || src.error() != QFileDevice::NoError)
        return fail(QStringLiteral("%1 を最後まで読み込めません。").arg(sourceFile));
    if (data.size() > 0xFFFFFFFFLL)
        return fail(QStringLiteral("%1 は書庫に入れるには大きすぎます。").arg(sourceFile));
    const QDateTime modified = QFileInfo(sourceFile).lastModified();

    Entry e;
    const QByteArray archive = MakeArchive(entryName, data, modified, &e);
    const QString pending = archivePath + QStringLiteral(".new");
    vk::sys::NewFile out(pending);
    if (!out.open() || !out.write(archive) || !out.finish())
        return fail(out.error());
    QString why;
    if (!vk::sys::ReplaceFile(pending, archivePath, &why)) {
        QFile::remove(pending);
        return fail(why);
    }
    if (info)
        *info = e;
    return true;
}

QString Describe(const Entry& e)
{
    const double ratio = e.originalSize > 0 ? 100.0 * double(e.packedSize) / double(e.originalSize) : 0.0;
    return QStringLiteral("%1  %2 バイト → %3 バイト (%4%)  %5")
        .arg(e.name)
        .arg(e.originalSize)
        .arg(e.packedSize)
        .arg(ratio, 0, 'f', 1)
        .arg(e.method);
}

}  // namespace vk::lzh
