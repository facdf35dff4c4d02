#include "services/EvaluationEnvironment.h"

#include <atomic>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <plomkit/UnicodeUtilities.h>

#include "machine/EnvironmentStack.h"
#include "services/CurrentEnvironmentRegistry.h"
#include "services/DescriptorValueMemo.h"
#include "services/InvalidOp.h"
#include "services/ReleasedBlocks.h"
#include "services/SVC.h"
#include "services/ThreadKnown.h"
#include "types/EnvironmentTypes.h"

namespace {

// Generations of created types, process-wide.
std::uint64_t nextCreatedGeneration()
{
    static std::atomic<std::uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// The frame base of a call-stack record.
DebuggeeAddress frameBase(const CALLSTACK_ITEM2& item)
{
    const EE_ADDR base = item.stackBase;
    return DebuggeeAddress(base);
}

// The items of a list, taken out of it (the list is left empty, keeping its
// array), oldest first. A few are held in place: detaching a request's
// products mostly allocates nothing.
template <class T>
class DetachedItems {
public:
    explicit DetachedItems(List<T*>& list) : count_(list.count())
    {
        if (count_ > few)
            many_.resize(count_);
        T** items = count_ > few ? many_.data() : few_;
        for (unsigned i = 0; i < count_; ++i)
            items[i] = list[i];
        list.clear();
    }
    DetachedItems(const DetachedItems&) = delete;
    DetachedItems& operator=(const DetachedItems&) = delete;

    unsigned count() const { return count_; }
    T* operator[](unsigned i) const { return count_ > few ? many_[i] : few_[i]; }

private:
    static constexpr unsigned few = 8;
    unsigned count_;
    T* few_[few];
    std::vector<T*> many_;
};

// Deletes the items of a detached list, newest first.
template <class T>
void deleteNewestFirst(const DetachedItems<T>& items)
{
    for (unsigned i = items.count(); i > 0; --i)
        delete items[i - 1];
}

std::atomic<unsigned> debuggerEnvironmentWord{debuggerEnvironmentBase};

// The containers' block is kept only outside AddressSanitizer, so that it
// still sees every use of a released block.
constexpr bool keepContainers = keepReleasedBlocks;

// Containers holding more room than this, in entries, give it back to the
// heap rather than keeping it for the thread.
constexpr std::size_t keptRoomLimit = 4096;

} // namespace

struct EvaluationEnvironment::Containers {
    TypeCache typeCache;
    List<CreatedTypeItem*> createdTypes;
    CreatedTypeIndex createdIndex;
    List<ScopeItem*> scopes;
    FlatMultimap<std::uint64_t, ScopeItem*> classScopes;
    DescriptorValueMemo descriptorMemo;

    bool empty() const { return scopes.count() == 0 && createdTypes.count() == 0 && classScopes.empty(); }
    std::size_t room() const
    {
        return typeCache.capacity() + createdTypes.capacity() + createdIndex.capacity() + scopes.capacity() +
               classScopes.capacity();
    }
};

namespace {

// Every new expression makes an environment and destroys it. Its containers
// fill from empty each time, and their first blocks cost a dozen
// allocations and frees; the block of the environment destroyed last on the
// thread, with the room its containers grew, goes to the next one made there
// instead. Freed when the thread ends; an environment destroyed after that
// frees its block. An environment made before any gave its block (a
// thread's first one) neither makes the thread's object nor registers its
// destructor.
struct KeptContainers {
    void* held = nullptr;
    bool isClosed = false;
    KeptContainers() = default;
    KeptContainers(const KeptContainers&) = delete;
    KeptContainers& operator=(const KeptContainers&) = delete;
    ~KeptContainers();
    bool closed() const { return isClosed; }
};

using ThreadContainers = ThreadKnown<KeptContainers>;

} // namespace

// ---------------------------------------------------------------------------
// OpenMP environments

EvaluationEnvironment::OpenMpEnv::OpenMpEnv(SYMBOL_ENTRY& entry) : offset_(0), valid_(false)
{
    if (entry.kind == SE_AUTOMATIC) {
        // The low word carries the sign; the high word is ORed over its
        // sign extension.
        const std::int32_t low = entry.automatic.frameOffsetLow;
        const std::uint64_t high = std::uint64_t(entry.automatic.frameOffsetHigh) << 32;
        offset_ = static_cast<std::int64_t>(static_cast<std::uint64_t>(std::int64_t(low)) | high);
        valid_ = true;
    }
}

DebuggeeAddress EvaluationEnvironment::OpenMpEnv::baseFor(const DebuggeeAddress& enclosing)
{
    if (!valid_ || !enclosing.isValid()) {
        address_.clear();
        return address_;
    }
    if (address_.isValid())
        return address_;
    try {
        DebuggeeAddress pointer = enclosing + static_cast<std::uint64_t>(offset_);
        pointer.dereference();
        address_ = pointer;
    } catch (const InvalidOp&) {
        address_.clear();
    }
    return address_;
}

// ---------------------------------------------------------------------------
// Construction and destruction

KeptContainers::~KeptContainers()
{
    ThreadContainers::forget();
    delete static_cast<EvaluationEnvironment::Containers*>(held);
    held = nullptr;
    isClosed = true;
}

EvaluationEnvironment::Containers* EvaluationEnvironment::takeContainers()
{
    if (keepContainers) {
        if (KeptContainers* kept = ThreadContainers::ifMade(); kept != nullptr && kept->held != nullptr) {
            auto* containers = static_cast<Containers*>(kept->held);
            kept->held = nullptr;
            return containers;
        }
    }
    return new Containers;
}

EvaluationEnvironment::EvaluationEnvironment() : EvaluationEnvironment(0) {}

EvaluationEnvironment::EvaluationEnvironment(int language)
    : containers_(takeContainers()),
      typeCache_(containers_->typeCache),
      createdTypes_(containers_->createdTypes),
      createdIndex_(containers_->createdIndex),
      createdGeneration_(nextCreatedGeneration()),
      scopes_(containers_->scopes),
      classScopes_(containers_->classScopes),
      language_(language),
      descriptorMemo_(containers_->descriptorMemo)
{
    try {
        CurrentEnvironmentRegistry::born(this);
    } catch (...) {
        delete containers_;
        throw;
    }
}

EvaluationEnvironment::~EvaluationEnvironment()
{
    deleteProducts();
    delete conditionalVarItem_;
    conditionalVarItem_ = nullptr;
    deleteNewestFirst(DetachedItems<ByteString>(constantStrings_));
    delete upcSession_;
    upcSession_ = nullptr;
    releaseContainers();
    // Taken out of every thread's slot, not only the calling thread's: the
    // host may free an environment on another thread than the one that made
    // it current.
    CurrentEnvironmentRegistry::dying(this);
}

LocalsRepresentation* EvaluationEnvironment::asLocalsRepresentation()
{
    return nullptr;
}

ExpressionRepresentation* EvaluationEnvironment::asExprRepresentation()
{
    return nullptr;
}

void EvaluationEnvironment::reset()
{
    deleteProducts();
}

void EvaluationEnvironment::deleteProducts()
{
    descriptorMemo_.forgetConstants();
    wcharType_ = nullptr;
    fileScope_ = nullptr;
    blockScope_ = nullptr;

    // An environment is reset before each validation and again when it is
    // destroyed, mostly with nothing made since: each kind of product is
    // walked only when there is one.
    if (scopes_.count() != 0 || !classScopes_.empty()) {
        // The list is detached before any scope is deleted: a scope
        // unregisters from this environment when it dies, and scopes made or
        // deleted by the destructors must not disturb the walk.
        const DetachedItems<ScopeItem> scopes(scopes_);
        classScopes_.clear();
        for (unsigned i = scopes.count(); i > 0; --i) {
            ScopeItem* scope = scopes[i - 1];
            scope->environment_ = nullptr;
            delete scope;
        }
    }

    if (openMpEnvs_.count() != 0) {
        deleteNewestFirst(DetachedItems<OpenMpEnv>(openMpEnvs_));
    }

    if (templates_.count() != 0) {
        deleteNewestFirst(DetachedItems<TemplateItem>(templates_));
    }

    if (createdTypes_.count() != 0) {
        const DetachedItems<CreatedTypeItem> created(createdTypes_);
        createdIndex_.clear();
        createdGeneration_ = nextCreatedGeneration();
        deleteNewestFirst(created);
    } else {
        // The index holds positions in the list only: with none made it is
        // empty already.
        createdGeneration_ = nextCreatedGeneration();
    }
}

void EvaluationEnvironment::releaseContainers() noexcept
{
    Containers* containers = containers_;
    containers_ = nullptr;
    // Products made while the others were deleted stay in the containers,
    // which then go with the environment.
    if (keepContainers && containers->empty() && containers->room() <= keptRoomLimit) {
        try {
            KeptContainers& kept = ThreadContainers::get();
            if (kept.held == nullptr && !kept.closed()) {
                containers->typeCache.clearCache();
                containers->createdIndex.clear();
                containers->descriptorMemo.forgetConstants();
                kept.held = containers;
                return;
            }
        } catch (...) {
            // The thread's object could not be made: the block goes back to
            // the heap.
        }
    }
    delete containers;
}

// ---------------------------------------------------------------------------
// The current environment of a thread

EvaluationEnvironment* EvaluationEnvironment::makeCurrent(const LCC_Eval_Context_Info* context) const
{
    if (context != nullptr)
        context_ = context;
    return CurrentEnvironmentRegistry::exchange(const_cast<EvaluationEnvironment*>(this));
}

ScopeItem* EvaluationEnvironment::initializeAndMakeCurrent(const LCC_Eval_Context_Info* context)
{
    makeCurrent(context);
    reset();
    addressSize_ = SVC::ExprGetContextLocationType(context) == 4 ? 8 : 4;
    // The scope of the context itself; it registers with this environment.
    blockScope_ = new ScopeItem(context, ScopeItem::unknownScope);
    return blockScope_;
}

void EvaluationEnvironment::makeMessage()
{
    message_ = std::make_unique<Message>();
}

void EvaluationEnvironment::noCurrentEnvironment()
{
    throw InvalidOp(InvalidOp::RTRC_AssertFail, "static EvaluationEnvironment* EvaluationEnvironment::currentRep()",
                    __LINE__);
}

// ---------------------------------------------------------------------------
// Stack frames

void EvaluationEnvironment::setEvaluationStackFrame(int frame, CALLSTACK_ITEM2* item)
{
    clearStackBase();
    frameIndex_ = frame;
    try {
        if (item != nullptr) {
            stackBase_ = frameBase(*item);
        } else if (frame >= 0) {
            CALLSTACK_ITEM2 entry{};
            SVC::Expr2GetCallStackEntry(context_, static_cast<UBYTE2>(frame), &entry);
            stackBase_ = frameBase(entry);
        }
    } catch (const InvalidOp&) {
        stackBase_.clear();
    }
}

void EvaluationEnvironment::clearStackBase()
{
    stackBase_.clear();
    frameIndex_ = -1;
    for (unsigned i = 0; i < openMpEnvs_.count(); ++i)
        openMpEnvs_[i]->clearAddress();
}

DebuggeeAddress EvaluationEnvironment::currentStackBase(unsigned level) const
{
    if (!stackBase_.isValid())
        throw InvalidOp(InvalidOp::RTRC_FIXME, __PRETTY_FUNCTION__, __LINE__);
    if (level == 0)
        return stackBase_;
    if (level > openMpEnvs_.count())
        throw InvalidOp(InvalidOp::RTRC_FIXME, __PRETTY_FUNCTION__, __LINE__);
    if (openMpEnvs_[level - 1]->cachedAddress().isValid())
        return openMpEnvs_[level - 1]->cachedAddress();
    DebuggeeAddress base = stackBase_;
    for (unsigned i = 0; i < level; ++i)
        base = openMpEnvs_[i]->baseFor(base);
    return base;
}

void EvaluationEnvironment::addOpenMpEnv(SYMBOL_ENTRY& entry)
{
    openMpEnvs_.append(new OpenMpEnv(entry));
}

void EvaluationEnvironment::clearOpenMpEnvs()
{
    deleteNewestFirst(DetachedItems<OpenMpEnv>(openMpEnvs_));
}

// ---------------------------------------------------------------------------
// Owned products

bool EvaluationEnvironment::isListed(const ScopeItem& scope) const
{
    return scope.environment_ == this;
}

void EvaluationEnvironment::addScope(ScopeItem& scope)
{
    // A scope being made is not listed yet; one already listed names this
    // environment, so no walk of the list answers whether it is.
    if (isListed(scope))
        return;
    scopes_.append(&scope);
    if (scope.scopeType() == ScopeItem::file)
        fileScope_ = &scope;
}

void EvaluationEnvironment::removeScope(ScopeItem& scope) noexcept
{
    // Scopes mostly die newest first: the walk from the end is short.
    for (unsigned i = isListed(scope) ? scopes_.count() : 0; i > 0; --i) {
        if (scopes_[i - 1] == &scope) {
            scopes_.remove(i - 1);
            scope.environment_ = nullptr;
            break;
        }
    }
    if (fileScope_ == &scope)
        fileScope_ = nullptr;
    if (blockScope_ == &scope)
        blockScope_ = nullptr;
}

void EvaluationEnvironment::addClassScope(std::uint64_t typeKey, ScopeItem& scope)
{
    classScopes_.push(typeKey, &scope);
}

void EvaluationEnvironment::removeClassScope(std::uint64_t typeKey, ScopeItem& scope) noexcept
{
    classScopes_.erase(typeKey, &scope);
}

void EvaluationEnvironment::addCreatedType(CreatedTypeItem* type)
{
    createdTypes_.append(type);
}

void EvaluationEnvironment::addTemplate(TemplateItem* item)
{
    templates_.append(item);
}

const ByteString& EvaluationEnvironment::getConstantString(const ByteString& text)
{
    for (unsigned i = constantStrings_.count(); i > 0; --i) {
        const ByteString* s = constantStrings_[i - 1];
        if (s->length() == text.length() && std::memcmp(s->data(), text.data(), text.length()) == 0)
            return *s;
    }
    ByteString* copy = new ByteString(text);
    constantStrings_.append(copy);
    return *copy;
}

void EvaluationEnvironment::setConditionalVarItem(StackItem* item)
{
    if (item == conditionalVarItem_)
        return;
    delete conditionalVarItem_;
    conditionalVarItem_ = item;
}

void EvaluationEnvironment::setConditionalVarName(const char* name)
{
    const char* text = name != nullptr ? name : "";
    if (reinterpret_cast<const unsigned char*>(text) == conditionalVarName_.data())
        return;
    // Written into the buffer held: no allocation when the name fits it.
    const unsigned length = static_cast<unsigned>(std::strlen(text));
    std::memcpy(conditionalVarName_.makeBuffer(length), text, length);
}

EvaluationEnvironment::UpcDebugSession* EvaluationEnvironment::upcDebugSession()
{
    if (upcSession_ == nullptr)
        upcSession_ = new UpcDebugSession;
    return upcSession_;
}

const char* EvaluationEnvironment::getEBCDICcodepage()
{
    if (ebcdicCodePage_.empty()) {
        const char* name = SVC::ExprGetCodepage(context_);
        if (name == nullptr || *name == '\0')
            name = "QUV-1047";
        ebcdicCodePage_ =
            ByteString(reinterpret_cast<const unsigned char*>(name), static_cast<unsigned>(std::strlen(name)));
    }
    return reinterpret_cast<const char*>(ebcdicCodePage_.data());
}

const TypeItem* EvaluationEnvironment::wcharType()
{
    EvaluationEnvironment* env = currentRep();
    if (env->wcharType_ == nullptr)
        env->wcharType_ = TypeItem::simpleType(t_wchar_t);
    return env->wcharType_;
}

const LCC_Eval_Context_Info* EvaluationEnvironment::fileScopeContext() const
{
    return fileScope_ != nullptr ? fileScope_->context() : context_;
}

// ---------------------------------------------------------------------------
// Free functions over the current environment

ScopeItem* fileScope()
{
    return ScopeItem::fileScope();
}

bool isDBCS()
{
    static const bool dbcs = MB_CUR_MAX >= 2;
    return dbcs;
}

const TypeItem* typeWcharT()
{
    SVC::fTrace("typeWcharT", __LINE__, "Entry");
    return EvaluationEnvironment::wcharType();
}

int MBlen(const unsigned char* text, unsigned length)
{
    if (text == nullptr)
        return 0;
    const int n = UnicodeUtilities::mblen(text[0]);
    if (n <= 0 || static_cast<unsigned>(n) > length)
        return -1;
    return n;
}

unsigned debuggerEnvironment()
{
    return debuggerEnvironmentWord.load();
}

bool setBrowseMode(bool on)
{
    const unsigned before = on ? debuggerEnvironmentWord.fetch_or(debuggerEnvironmentBrowseMode)
                               : debuggerEnvironmentWord.fetch_and(~unsigned(debuggerEnvironmentBrowseMode));
    return (before & debuggerEnvironmentBrowseMode) != 0;
}
