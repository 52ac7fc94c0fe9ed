/*
 * Keeps one shared registry of cache folders, keyed by lower-cased name, with each folder's
 * maximum and current byte count and running totals over all folders. InitCacheForFolder registers
 * a folder and counts the files already in it. CacheMiss writes a file and adjusts the folder and
 * overall counts, and it hands unregistered folders to NonCachedMiss, which only writes. Flush
 * deletes a folder's files and then registers the folder again so it is recounted. VerifyFootprint
 * compares free space against the growth the registered maxima still allow. File paths depend only
 * on the name and key, so the path helpers work without any registration.
 */
#include "ClassesUIKit/UrlCacheManager.h"

#include <sys/statvfs.h>

#include <cctype>
#include <cstdio>
#include <mutex>

#include "platform/crypto/MD5.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/Sandbox.h"
#include "platform/foundation/SharedInstance.h"
#include "platform/ui/AlertView.h"

using namespace platform;

namespace {

// CreateSingleton, shared and DestroySingleton all go through this one slot.
SharedInstance<UrlCacheManager>& slot() {
    return SharedInstance<UrlCacheManager>::lasting();
}

std::mutex hookMutex;
// The function object is allocated once and never deleted, so it is never destroyed, even while
// statics are torn down. hookMutex guards every read and write of it.
std::function<std::int64_t()>& hook() {
    static auto* h = new std::function<std::int64_t()>();
    return *h;
}

// A set hook answers alone and the file system is not asked. A failing statvfs gives 0 bytes, so
// VerifyFootprint then passes only when nothing more is needed. Free bytes are the blocks
// available to unprivileged users times the fragment size: 1000 blocks of 4096 give 4096000.
std::int64_t freeSpace() {
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        if (hook()) return hook()();
    }
    struct statvfs fs {};
    if (statvfs(Sandbox::temporary().c_str(), &fs) != 0) return 0;
    return std::int64_t(fs.f_bavail) * std::int64_t(fs.f_frsize);
}

// Used only to show byte counts in log lines and the alert: 2097152 bytes print as 2.00 MB.
constexpr double kMB = 1048576.0;

} // namespace

void UrlCacheManager::CreateSingleton() {
    slot().get();
}
void UrlCacheManager::DestroySingleton() {
    slot().purge();
}
UrlCacheManager* UrlCacheManager::shared() {
    return slot().existing();
}

void UrlCacheManager::setFreeSpaceHook(std::function<std::int64_t()> h) {
    std::lock_guard<std::mutex> lock(hookMutex);
    hook() = std::move(h);
}

std::string UrlCacheManager::lowerCase(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values.
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// "Images" and "images" share "<caches>/images". An empty name is the caches folder itself.
std::string UrlCacheManager::MakeFolderPath(const std::string& name) {
    const std::string key = lowerCase(name);
    if (key.empty()) return Sandbox::caches();
    return stringByAppendingPathComponent(Sandbox::caches(), key);
}

std::string UrlCacheManager::MakeFileName(const std::string& name, const std::string& hashKey) {
    // The file name depends only on the digest of the key, so keys of any length or characters map
    // to a fixed-length name, and the same key always maps to the same file.
    return MakeFolderPath(name) + "/" + hexString(md5(hashKey), true) + ".dat";
}

UrlCacheFolder* UrlCacheManager::folder(const std::string& name) const {
    // The name is lower-cased first, so any letter case finds the record.
    auto it = CacheFolders.find(lowerCase(name));
    return it == CacheFolders.end() ? nullptr : it->second.get();
}

// A duplicate is refused before anything is added, so each folder's maximum enters the overall
// maximum once. The record is stored under the lower-cased key but keeps the caller's spelling in
// Folder, which Flush uses to register it again.
void UrlCacheManager::InitCacheForFolder(const std::string& name, std::int64_t maximumCacheSize) {
    const std::string key = lowerCase(name);
    if (CacheFolders.count(key)) {
        log("ERROR: UrlCacheManager::InitCacheForFolder called 2x for folder: %s", name.c_str());
        return;
    }
    OverallMaximumCacheSize_ += maximumCacheSize;
    Ref<UrlCacheFolder> record = make<UrlCacheFolder>(name, maximumCacheSize);
    CacheFolders[key] = record;
    const std::string path = MakeFolderPath(key);
    int count = 0;
    std::int64_t total = 0;
    for (const std::string& entry : contentsOfDirectory(path)) {
        // The "" folder is the caches folder itself: the other folders inside it are not its files.
        const std::string file = stringByAppendingPathComponent(path, entry);
        if (isDirectory(file)) continue;
        // A file whose size cannot be read is neither counted nor added to the total.
        if (std::optional<std::size_t> size = fileSize(file)) {
            ++count;
            total += std::int64_t(*size);
        }
    }
    log("UrlCacheManager::InitCacheForFolder for folder: %s with files: %i total: %.02f MB", key.c_str(),
        count, double(total) / kMB);
    record->CurrentCacheSize = total;
    OverallCacheSize_ += total;
}

bool UrlCacheManager::CacheMiss(const std::string& folderName, const std::string& hashKey,
                                const Bytes* data) {
    // The lookup uses folderName exactly as given, so a name with upper-case letters is not found
    // here and goes to NonCachedMiss without bookkeeping.
    auto it = CacheFolders.find(folderName);
    if (it == CacheFolders.end()) return NonCachedMiss(folderName, hashKey, data);
    UrlCacheFolder* record = it->second.get();
    const std::string path = MakeFileName(folderName, hashKey);
    // The old file's size is taken off only after its removal succeeds; a failed removal returns
    // false with the counts unchanged. The clamps catch counts that went below zero: a record of
    // 500 bytes less an old file of 800 gives -300, which is logged and set to 0.
    if (data && fileExists(path)) {
        const std::int64_t size = std::int64_t(fileSize(path).value_or(0));
        if (!removeItem(path)) return false;
        record->CurrentCacheSize -= size;
        if (record->CurrentCacheSize < 0) {
            log("ERROR: UrlCacheManager::CacheMiss for folder: %s is less than 0.", folderName.c_str());
            record->CurrentCacheSize = 0;
        }
        OverallCacheSize_ -= size;
        if (OverallCacheSize_ < 0) {
            log("ERROR: UrlCacheManager::CacheMiss for Overall is less than 0.");
            OverallCacheSize_ = 0;
        }
    }
    // The folder is created before the write so the first file in a new folder can be stored. Null
    // data removes nothing and returns false.
    createDirectory(MakeFolderPath(folderName));
    if (!data || !writeFileAtomically(path, *data)) return false;
    log("UrlCacheManager::CacheMiss file updated in folder: %s key: %s size: %i.", folderName.c_str(),
        hashKey.c_str(), int(data->size()));
    // Counts grow only after a successful atomic write. If that write fails after the old file was
    // removed, the old size is already gone and nothing is added, which matches the disk.
    record->CurrentCacheSize += std::int64_t(data->size());
    OverallCacheSize_ += std::int64_t(data->size());
    return true;
}

bool UrlCacheManager::NonCachedMiss(const std::string& folderName, const std::string& hashKey,
                                    const Bytes* data) {
    // This does the same file work as CacheMiss but touches no counts. MakeFileName lower-cases
    // the folder, so the path is the same as for a registered folder.
    const std::string path = MakeFileName(folderName, hashKey);
    if (data && fileExists(path) && !removeItem(path)) return false;
    createDirectory(MakeFolderPath(folderName));
    if (!data || !writeFileAtomically(path, *data)) return false;
    log("UrlCacheManager::NonCachedMiss file updated in folder: %s key: %s size: %i.", folderName.c_str(),
        hashKey.c_str(), int(data->size()));
    return true;
}

bool UrlCacheManager::VerifyFootprint(bool showAlert) {
    // A negative hook answer counts as 0. needed is the overall maximum less the current total,
    // never below 0. Example: maximum 50 MB and current 20 MB need 30 MB; with 25 MB free the
    // result is false and the message reads "required: 30.00 MB, available: 25.00 MB".
    std::int64_t free = freeSpace();
    if (free < 0) free = 0;
    std::int64_t needed = OverallMaximumCacheSize_ - OverallCacheSize_;
    if (needed < 0) needed = 0;
    if (free >= needed) return true;
    log("ERROR: UrlCacheManager::VerifyFootprint file system does not have enough free space required: %.02f "
        "MB, "
        "available: %.02f MB",
        double(needed) / kMB, double(free) / kMB);
    if (showAlert) {
        // snprintf cuts a longer message to fit the 200 bytes, ending it with a terminating zero.
        char message[200];
        std::snprintf(message, sizeof message,
                      "The device file system does not have enough free space required: %.02f MB, available: "
                      "%.02f MB",
                      double(needed) / kMB, double(free) / kMB);
        Ref<AlertView> alert = make<AlertView>();
        // The alert is shown only if it was initialized.
        if (alert->initWithTitle("Not Enough Free Space", message, nullptr, "OK", {})) alert->show();
    }
    return false;
}

void UrlCacheManager::Flush(const std::string& name) {
    const std::string key = lowerCase(name);
    // record keeps the folder alive after it is erased from the map, so its name and maximum
    // remain for the registration at the end.
    Ref<UrlCacheFolder> record;
    auto it = CacheFolders.find(key);
    // The folder's maximum and size leave the totals before its files are deleted, and
    // InitCacheForFolder adds the maximum back and counts only the files that could not be
    // removed. A name that was not registered still has its files deleted but stays unregistered.
    if (it != CacheFolders.end()) {
        record = it->second;
        OverallMaximumCacheSize_ -= record->MaximumCacheSize();
        OverallCacheSize_ -= record->CurrentCacheSize;
        if (OverallCacheSize_ < 0) OverallCacheSize_ = 0;
        CacheFolders.erase(it);
    }
    const std::string path = MakeFolderPath(key);
    int count = 0;
    std::int64_t total = 0;
    for (const std::string& entry : contentsOfDirectory(path)) {
        const std::string file = stringByAppendingPathComponent(path, entry);
        if (isDirectory(file)) continue; // another folder's files stay
        // The size is read before removal because it cannot be read afterwards. Only files that
        // were actually removed enter the logged count and total.
        const std::int64_t size = std::int64_t(fileSize(file).value_or(0));
        if (removeItem(file)) {
            ++count;
            total += size;
        }
    }
    log("UrlCacheManager::Flush for folder: %s with files: %i total: %.02f MB", key.c_str(), count,
        double(total) / kMB);
    if (record) InitCacheForFolder(record->Folder, record->MaximumCacheSize());
}
