// A compiler plugin of the recording builds (recording.cmake), for the clang that emscripten runs:
// every constructor, assignment operator and destructor of a class compiled with it tells the
// recorder, as it begins, which object it works on, by its address, its class, the class's size and
// the pointers among its members, and every constructor and destructor tells it again as it ends.
// So the recording knows each object's type by what runs on it, wherever it stands: in a block of
// its own, in a vector's array or anywhere else, and when it is whole.
// The class's qualified name comes from the DWARF (-g), as the debugger shows it; the name that the
// recorder finds its row in the lesson's table by comes from the function's own mangled name, as
// the compiler demangles it ("Item"), which is what typeid's name demangles to too, virtual or not.
// The program's own builds never load it.
#include <llvm/ADT/SmallString.h>
#include <llvm/ADT/SmallVector.h>
#include <llvm/Analysis/ValueTracking.h>
#include <llvm/Demangle/Demangle.h>
#include <llvm/Demangle/ItaniumDemangle.h>
#include <llvm/IR/DebugInfoMetadata.h>
#include <llvm/IR/IRBuilder.h>
#include <llvm/IR/Instructions.h>
#include <llvm/IR/IntrinsicInst.h>
#include <llvm/IR/Module.h>
#include <llvm/IR/PassManager.h>
#include <llvm/Passes/PassBuilder.h>
#include <llvm/Passes/PassPlugin.h>
#include <llvm/Support/CommandLine.h>
#include <llvm/Support/ErrorHandling.h>
#include <llvm/Support/FileSystem.h>
#include <llvm/Support/Path.h>
#include <llvm/Transforms/Utils/ModuleUtils.h>

#include "hooks.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using lesson::Lifetime;

// The parameter or result of a hook (hooks.h) as the code that calls it has it.
template <class T> llvm::Type* typeOf(llvm::LLVMContext& context)
{
    if constexpr (std::is_void_v<T>) {
        return llvm::Type::getVoidTy(context);
    } else if constexpr (std::is_pointer_v<T>) {
        return llvm::Type::getInt8PtrTy(context);
    } else {
        static_assert(std::is_same_v<T, int>, "a hook takes ints and pointers");
        return llvm::Type::getInt32Ty(context);
    }
}

template <class Function> struct Hook;
template <class Result, class... Parameters> struct Hook<Result(Parameters...)> {
    static llvm::FunctionCallee in(llvm::Module& module, llvm::StringRef name)
    {
        llvm::LLVMContext& context = module.getContext();
        return module.getOrInsertFunction(
            name, llvm::FunctionType::get(typeOf<Result>(context), {typeOf<Parameters>(context)...}, false));
    }
};

// A hook declared in a module by its name and type in hooks.h (neither of which the plugin, loaded
// into the compiler, links to).
#define LESSON_HOOK(module, hook) Hook<decltype(hook)>::in(module, #hook)

// The class as the debugger names it, with the namespaces and classes it stands in.
std::string qualifiedName(const llvm::DIScope* scope)
{
    std::string name = scope->getName().str();
    if (name.empty()) {
        name = llvm::isa<llvm::DINamespace>(scope) ? "(anonymous namespace)" : "(anonymous)";
    }
    for (const llvm::DIScope* outer = scope->getScope();
         outer != nullptr && !llvm::isa<llvm::DIFile>(outer) && !llvm::isa<llvm::DICompileUnit>(outer);
         outer = outer->getScope()) {
        std::string outerName =
            outer->getName().empty() ? std::string("(anonymous namespace)") : outer->getName().str();
        outerName += "::";
        name.insert(0, outerName);
    }
    return name;
}

// The type a reference of a parameter refers to, without its const and its typedefs.
const llvm::DIType* referredType(const llvm::DIType* type, unsigned tag)
{
    const auto* reference = llvm::dyn_cast_or_null<llvm::DIDerivedType>(type);
    if (reference == nullptr || reference->getTag() != tag) {
        return nullptr;
    }
    const llvm::DIType* referred = reference->getBaseType();
    while (const auto* derived = llvm::dyn_cast_or_null<llvm::DIDerivedType>(referred)) {
        const unsigned derivedTag = derived->getTag();
        if (derivedTag != llvm::dwarf::DW_TAG_const_type && derivedTag != llvm::dwarf::DW_TAG_volatile_type &&
            derivedTag != llvm::dwarf::DW_TAG_typedef) {
            break;
        }
        referred = derived->getBaseType();
    }
    return referred;
}

// Whether a member function's only parameter is a reference of the given kind to its own class.
bool takesItsOwnClass(const llvm::DISubprogram* function, const llvm::DICompositeType* own, unsigned tag)
{
    const llvm::DISubroutineType* type = function->getType();
    if (type == nullptr) {
        return false;
    }
    // The return type, the object's own pointer, then the parameters.
    const llvm::DITypeRefArray types = type->getTypeArray();
    return types.size() == 3 && referredType(types[2], tag) == own;
}

// The nodes of a demangled name, which the demangler's parser makes, held until the parse is done.
class DemangledNodes {
public:
    template <class T, class... Arguments> T* makeNode(Arguments&&... arguments)
    {
        return new (allocate(sizeof(T))) T(std::forward<Arguments>(arguments)...);
    }
    // An array of so many nodes, by their pointers, such as a template's arguments: the parser asks
    // for a count, not for bytes.
    void* allocateNodeArray(std::size_t count)
    {
        return allocate(count * sizeof(llvm::itanium_demangle::Node*));
    }

private:
    void* allocate(std::size_t size)
    {
        // Nodes hold pointers, and only trivially destructible members, as the demangler's own
        // allocator assumes too.
        blocks.emplace_back((size + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
        return blocks.back().data();
    }

    std::vector<std::vector<std::max_align_t>> blocks;
};

// Which of a class's constructors or destructors a mangled name names, as the demangler reads it:
// true for a destructor, and its variant (Itanium's 1 complete object, 2 base object, 0 deleting);
// or none for another function.
llvm::Optional<std::pair<bool, int>> constructorOrDestructor(llvm::StringRef mangled)
{
    namespace demangle = llvm::itanium_demangle;
    demangle::ManglingParser<DemangledNodes> parser(mangled.begin(), mangled.end());
    const demangle::Node* name = parser.parse();
    llvm::Optional<std::pair<bool, int>> found;
    // Down the name of the function: through its encoding, its scopes, its template's arguments and
    // its ABI tags, to the name it ends in.
    while (name != nullptr && !found) {
        const demangle::Node* next = nullptr;
        switch (name->getKind()) {
        case demangle::Node::KFunctionEncoding:
            next = static_cast<const demangle::FunctionEncoding*>(name)->getName();
            break;
        case demangle::Node::KNestedName:
            static_cast<const demangle::NestedName*>(name)->match(
                [&](const demangle::Node* /*scope*/, const demangle::Node* last) { next = last; });
            break;
        case demangle::Node::KNameWithTemplateArgs:
            static_cast<const demangle::NameWithTemplateArgs*>(name)->match(
                [&](const demangle::Node* named, const demangle::Node* /*arguments*/) { next = named; });
            break;
        case demangle::Node::KAbiTagAttr:
            static_cast<const demangle::AbiTagAttr*>(name)->match(
                [&](const demangle::Node* base, demangle::StringView /*tag*/) { next = base; });
            break;
        case demangle::Node::KCtorDtorName:
            static_cast<const demangle::CtorDtorName*>(name)->match(
                [&](const demangle::Node* /*base*/, bool destructor, int variant) {
                    found = std::make_pair(destructor, variant);
                });
            break;
        default:
            break;
        }
        name = next;
    }
    return found;
}

// What a function does to its object, or nothing when it is no constructor, assignment or
// destructor, or not the one that holds the body: only a base object's constructor and destructor
// (variant 2), which a complete object's (1) call or stand for, and which a deleting destructor (0)
// calls.
llvm::Optional<Lifetime> lifetimeOf(const llvm::Function& function, const llvm::DISubprogram* program,
                                    const llvm::DICompositeType* own)
{
    if (const llvm::Optional<std::pair<bool, int>> made = constructorOrDestructor(function.getName())) {
        if (made->second != 2) {
            return llvm::None;
        }
        if (made->first) {
            return Lifetime::DestroyBegins;
        }
        if (takesItsOwnClass(program, own, llvm::dwarf::DW_TAG_reference_type)) {
            return Lifetime::CopyConstructs;
        }
        if (takesItsOwnClass(program, own, llvm::dwarf::DW_TAG_rvalue_reference_type)) {
            return Lifetime::MoveConstructs;
        }
        return Lifetime::Constructs;
    }
    if (program->getName() == "operator=") {
        if (takesItsOwnClass(program, own, llvm::dwarf::DW_TAG_reference_type)) {
            return Lifetime::CopyAssigns;
        }
        if (takesItsOwnClass(program, own, llvm::dwarf::DW_TAG_rvalue_reference_type)) {
            return Lifetime::MoveAssigns;
        }
    }
    return llvm::None;
}

// A part of a name that a demangler has taken apart, such as its function's base name or the class
// that the function stands in, or "".
std::string partOf(const llvm::ItaniumPartialDemangler& demangler,
                   char* (llvm::ItaniumPartialDemangler::*get)(char*, std::size_t*) const)
{
    std::size_t size = 0;
    char* name = (demangler.*get)(nullptr, &size);
    std::string named = name != nullptr ? name : "";
    std::free(name);
    return named;
}

// The class of a member function, as its mangled name says and the compiler demangles it.
std::string classOf(const llvm::Function& function)
{
    const std::string mangled = function.getName().str();
    llvm::ItaniumPartialDemangler demangler;
    return demangler.partialDemangle(mangled.c_str())
               ? ""
               : partOf(demangler, &llvm::ItaniumPartialDemangler::getFunctionDeclContextName);
}

// A function's returns, where what it tells as it ends goes, taken before anything is inserted.
llvm::SmallVector<llvm::ReturnInst*, 2> returnsOf(llvm::Function& function)
{
    llvm::SmallVector<llvm::ReturnInst*, 2> returns;
    for (llvm::BasicBlock& block : function) {
        if (auto* ends = llvm::dyn_cast_or_null<llvm::ReturnInst>(block.getTerminator())) {
            returns.push_back(ends);
        }
    }
    return returns;
}

// The folders of the program's own sources, as the build gives them, the same as record.js's roots:
// -mllvm -recording-root=FOLDER, once for each, with the plugin loaded by -fplugin too, so that the
// option is known when clang reads it.
llvm::cl::list<std::string> recordingRoots("recording-root",
                                           llvm::cl::desc("A folder of the program's own sources"),
                                           llvm::cl::value_desc("folder"));

// A path as the file system has it: absolute, through its links, without "." and "..".
std::string realPath(llvm::StringRef path)
{
    llvm::SmallString<256> real;
    if (llvm::sys::fs::real_path(path, real)) {
        real = path;
        llvm::sys::fs::make_absolute(real);
        llvm::sys::path::remove_dots(real, true);
    }
    return real.str().str();
}

// A file of the debug information by its path: absolute, as the file system has it; or "" for none.
std::string pathOf(const llvm::DIFile* file)
{
    if (file == nullptr) {
        return "";
    }
    llvm::SmallString<256> path(file->getFilename());
    if (!llvm::sys::path::is_absolute(path)) {
        path = file->getDirectory();
        llvm::sys::path::append(path, file->getFilename());
    }
    return realPath(path);
}

// Whether a function or a variable is the program's own, not the standard library's: its file is in
// one of the folders of the program's own sources.
bool isProgramsOwn(const llvm::DIFile* file)
{
    static const std::vector<std::string> roots = [] {
        if (recordingRoots.empty()) {
            llvm::report_fatal_error("the lifetime plugin is given no folder of the program's own sources: "
                                     "-mllvm -recording-root=FOLDER, as add_recording gives it");
        }
        std::vector<std::string> real;
        for (const std::string& root : recordingRoots) {
            real.push_back(realPath(root) + "/");
        }
        return real;
    }();
    const std::string real = pathOf(file);
    return !real.empty() && std::any_of(roots.begin(), roots.end(),
                                        [&](const std::string& root) { return real.rfind(root, 0) == 0; });
}

bool isProgramsOwn(const llvm::DISubprogram* program)
{
    return isProgramsOwn(program->getFile());
}

// What a variable holds, by its type, through its typedefs and its const: a pointer, an object of a
// class (which may be one that the lesson shows, a list that keeps its items on the heap), or
// neither.
enum class Holds { nothing, pointer, object };
Holds holdsOf(const llvm::DIType* type)
{
    while (const auto* derived = llvm::dyn_cast_or_null<llvm::DIDerivedType>(type)) {
        const unsigned tag = derived->getTag();
        if (tag == llvm::dwarf::DW_TAG_pointer_type) {
            return Holds::pointer;
        }
        if (tag != llvm::dwarf::DW_TAG_const_type && tag != llvm::dwarf::DW_TAG_volatile_type &&
            tag != llvm::dwarf::DW_TAG_typedef) {
            return Holds::nothing;
        }
        type = derived->getBaseType();
    }
    const auto* composite = llvm::dyn_cast_or_null<llvm::DICompositeType>(type);
    return composite != nullptr && (composite->getTag() == llvm::dwarf::DW_TAG_class_type ||
                                    composite->getTag() == llvm::dwarf::DW_TAG_structure_type)
               ? Holds::object
               : Holds::nothing;
}

// The pointers among a class's members, with those of its bases, each as "NAME@OFFSET;", the offset
// in bytes from the object's start: so that the lesson names what an object points with as its code
// names it.
std::string pointerMembersOf(const llvm::DICompositeType* type, std::uint64_t base = 0)
{
    std::string members;
    for (const llvm::DINode* element : type->getElements()) {
        const auto* member = llvm::dyn_cast<llvm::DIDerivedType>(element);
        if (member == nullptr || member->isStaticMember()) {
            continue;
        }
        const std::uint64_t offset = base + member->getOffsetInBits() / 8;
        if (member->getTag() == llvm::dwarf::DW_TAG_inheritance) {
            if (const auto* inherited =
                    llvm::dyn_cast_or_null<llvm::DICompositeType>(member->getBaseType())) {
                members += pointerMembersOf(inherited, offset);
            }
        } else if (member->getTag() == llvm::dwarf::DW_TAG_member &&
                   holdsOf(member->getBaseType()) == Holds::pointer) {
            members += member->getName().str() + "@" + std::to_string(offset) + ";";
        }
    }
    return members;
}

// The function as a reader names it, with the classes and namespaces it stands in.
std::string functionName(const llvm::DISubprogram* program)
{
    std::string name = program->getName().str();
    const llvm::DIScope* scope = program->getScope();
    if (scope != nullptr && !llvm::isa<llvm::DIFile>(scope) && !llvm::isa<llvm::DICompileUnit>(scope)) {
        name = qualifiedName(scope) + "::" + name;
    }
    return name;
}

// The last line of a function's code in a scope of it (a block, a loop), or 0 for the function's own:
// where a variable declared in that scope ends, which the debug information does not say.
unsigned lastLineIn(llvm::Function& function, const llvm::DILocalScope* scope)
{
    if (llvm::isa<llvm::DISubprogram>(scope)) {
        return 0;
    }
    unsigned last = 0;
    for (llvm::BasicBlock& block : function) {
        for (llvm::Instruction& instruction : block) {
            const llvm::DILocation* place = instruction.getDebugLoc().get();
            if (place == nullptr || place->getLine() <= last) {
                continue;
            }
            for (const llvm::DIScope* within = place->getScope(); within != nullptr;
                 within = within->getScope()) {
                if (within == scope) {
                    last = place->getLine();
                    break;
                }
                if (llvm::isa<llvm::DISubprogram>(within)) {
                    break;
                }
            }
        }
    }
    return last;
}

// The function that a call calls, as a reader names it, or nothing where it is an operator new (whose
// block and constructor the recording tells of already) or one that the call reaches only by a pointer.
llvm::Optional<std::string> calledName(const llvm::CallBase& call)
{
    const llvm::Function* called = call.getCalledFunction();
    if (called == nullptr || called->isIntrinsic()) {
        return llvm::None;
    }
    if (const llvm::DISubprogram* program = called->getSubprogram()) {
        return functionName(program);
    }
    const std::string mangled = called->getName().str();
    llvm::ItaniumPartialDemangler demangler;
    if (demangler.partialDemangle(mangled.c_str()) || !demangler.isFunction()) {
        return llvm::None;
    }
    const std::string base = partOf(demangler, &llvm::ItaniumPartialDemangler::getFunctionBaseName);
    if (base.rfind("operator new", 0) == 0) {
        return llvm::None;
    }
    const std::string scope = partOf(demangler, &llvm::ItaniumPartialDemangler::getFunctionDeclContextName);
    return scope.empty() ? base : scope + "::" + base;
}

// The pointers and the objects of class type that a function declares, as the debug information
// declares them, each by its name: a parameter without one, which the code cannot use, is no
// pointer of the lesson's.
llvm::SmallVector<llvm::DbgDeclareInst*, 8> declaredIn(llvm::Function& function)
{
    llvm::SmallVector<llvm::DbgDeclareInst*, 8> declared;
    for (llvm::BasicBlock& block : function) {
        for (llvm::Instruction& instruction : block) {
            auto* declare = llvm::dyn_cast<llvm::DbgDeclareInst>(&instruction);
            if (declare != nullptr && !declare->getVariable()->getName().empty() &&
                holdsOf(declare->getVariable()->getType()) != Holds::nothing &&
                declare->getAddress() != nullptr) {
                declared.push_back(declare);
            }
        }
    }
    return declared;
}

// Each store of a call's result into one of the pointers declared, as a pointer initialized or
// assigned by a call stores it, with the function called.
llvm::SmallVector<std::pair<llvm::StoreInst*, std::string>, 4>
storesOfCalls(llvm::Function& function, const llvm::SmallVector<llvm::DbgDeclareInst*, 8>& declared)
{
    const auto intoPointer = [&](const llvm::StoreInst* store) {
        return std::any_of(declared.begin(), declared.end(), [&](const llvm::DbgDeclareInst* declare) {
            return declare->getAddress() == store->getPointerOperand() &&
                   holdsOf(declare->getVariable()->getType()) == Holds::pointer;
        });
    };
    llvm::SmallVector<std::pair<llvm::StoreInst*, std::string>, 4> stores;
    for (llvm::BasicBlock& block : function) {
        for (llvm::Instruction& instruction : block) {
            auto* store = llvm::dyn_cast<llvm::StoreInst>(&instruction);
            const auto* call =
                store != nullptr ? llvm::dyn_cast<llvm::CallBase>(store->getValueOperand()) : nullptr;
            const llvm::Optional<std::string> name =
                call != nullptr && intoPointer(store) ? calledName(*call) : llvm::None;
            if (name) {
                stores.emplace_back(store, *name);
            }
        }
    }
    return stores;
}

// The hooks that tell of a function's frame.
struct FrameHooks {
    llvm::FunctionCallee enter;
    llvm::FunctionCallee variable;
    llvm::FunctionCallee leave;
    llvm::FunctionCallee given;
};

// A function of the program's own tells the recorder as it begins, with its linkage name, and as it
// ends; as each of its pointers and objects is declared, its name, where it is kept, the line of its
// declaration (0 for a parameter, which the whole body has, one on the function's own line too), the
// last line of its scope and whether it is an object; and as a pointer of it is
// given what a call returns, the function called and where the pointer is kept.
void tellFrame(llvm::Function& function, llvm::DISubprogram* program, const FrameHooks& hooks)
{
    llvm::LLVMContext& context = function.getContext();
    llvm::Type* pointer = llvm::Type::getInt8PtrTy(context);
    const llvm::DILocation* head = llvm::DILocation::get(context, program->getLine(), 0, program);
    const llvm::SmallVector<llvm::DbgDeclareInst*, 8> declared = declaredIn(function);
    const auto stores = storesOfCalls(function, declared);
    llvm::IRBuilder<> builder(&*function.getEntryBlock().getFirstInsertionPt());
    builder.SetCurrentDebugLocation(head);
    builder.CreateCall(hooks.enter, {builder.CreateGlobalStringPtr(function.getName())});
    for (llvm::DbgDeclareInst* declare : declared) {
        builder.SetInsertPoint(declare->getNextNode());
        builder.SetCurrentDebugLocation(head);
        const llvm::DILocalVariable* named = declare->getVariable();
        builder.CreateCall(
            hooks.variable,
            {builder.CreateGlobalStringPtr(named->getName()),
             builder.CreatePointerCast(declare->getAddress(), pointer),
             builder.getInt32(named->getArg() != 0 ? 0U : named->getLine()),
             builder.getInt32(static_cast<std::uint32_t>(lastLineIn(function, named->getScope()))),
             builder.getInt32(holdsOf(named->getType()) == Holds::object ? 1 : 0)});
    }
    for (const auto& stored : stores) {
        llvm::StoreInst* store = stored.first;
        builder.SetInsertPoint(store->getNextNode());
        builder.SetCurrentDebugLocation(store->getDebugLoc() ? store->getDebugLoc().get() : head);
        builder.CreateCall(hooks.given, {builder.CreateGlobalStringPtr(stored.second),
                                         builder.CreatePointerCast(store->getPointerOperand(), pointer)});
    }
    for (llvm::ReturnInst* ends : returnsOf(function)) {
        builder.SetInsertPoint(ends);
        builder.SetCurrentDebugLocation(head);
        builder.CreateCall(hooks.leave, {});
    }
}

// The program's own static objects of class type, at namespace scope or in a function, each told to
// the recorder by its name, where it stands, its file and the line that declares it, before any is
// made: by a function that the module runs first of all its constructors.
bool tellStatics(llvm::Module& module)
{
    llvm::SmallVector<std::pair<llvm::GlobalVariable*, const llvm::DIGlobalVariable*>, 4> statics;
    for (llvm::GlobalVariable& global : module.globals()) {
        llvm::SmallVector<llvm::DIGlobalVariableExpression*, 1> described;
        global.getDebugInfo(described);
        for (const llvm::DIGlobalVariableExpression* expression : described) {
            const llvm::DIGlobalVariable* variable = expression->getVariable();
            if (holdsOf(variable->getType()) == Holds::object && isProgramsOwn(variable->getFile())) {
                statics.emplace_back(&global, variable);
            }
        }
    }
    if (statics.empty()) {
        return false;
    }
    llvm::LLVMContext& context = module.getContext();
    llvm::Function* tell =
        llvm::Function::Create(llvm::FunctionType::get(llvm::Type::getVoidTy(context), false),
                               llvm::GlobalValue::InternalLinkage, "lesson.statics", module);
    llvm::IRBuilder<> builder(llvm::BasicBlock::Create(context, "", tell));
    const llvm::FunctionCallee hook = LESSON_HOOK(module, lesson_static);
    for (const auto& found : statics) {
        builder.CreateCall(hook, {builder.CreateGlobalStringPtr(found.second->getName()),
                                  builder.CreatePointerCast(found.first, llvm::Type::getInt8PtrTy(context)),
                                  builder.CreateGlobalStringPtr(pathOf(found.second->getFile())),
                                  builder.getInt32(found.second->getLine())});
    }
    builder.CreateRetVoid();
    // The least priority that a program's own may have, so that it runs before theirs.
    llvm::appendToGlobalCtors(module, tell, 101);
    return true;
}

// Every function of the program's own tells of its frame (tellFrame): so that the recording knows the
// frames that run, the pointers in them, what they are given and the lists that they hold.
bool tellFrames(llvm::Module& module)
{
    const FrameHooks hooks{LESSON_HOOK(module, lesson_enter), LESSON_HOOK(module, lesson_variable),
                           LESSON_HOOK(module, lesson_leave), LESSON_HOOK(module, lesson_returned)};
    bool changed = false;
    for (llvm::Function& function : module) {
        llvm::DISubprogram* program = function.getSubprogram();
        if (!function.isDeclaration() && program != nullptr && isProgramsOwn(program) &&
            !function.getName().startswith("lesson_")) {
            tellFrame(function, program, hooks);
            changed = true;
        }
    }
    return changed;
}

// The address that a load or a store reads or writes, or nullptr for another instruction.
llvm::Value* addressOf(llvm::Instruction& instruction)
{
    if (auto* load = llvm::dyn_cast<llvm::LoadInst>(&instruction)) {
        return load->getPointerOperand();
    }
    if (auto* store = llvm::dyn_cast<llvm::StoreInst>(&instruction)) {
        return store->getPointerOperand();
    }
    return nullptr;
}

// The loads and stores of a function through a pointer: not of its frame's own variables, nor of a
// global's.
llvm::SmallVector<llvm::Instruction*, 32> accessesOf(llvm::Function& function)
{
    llvm::SmallVector<llvm::Instruction*, 32> accesses;
    for (llvm::BasicBlock& block : function) {
        for (llvm::Instruction& instruction : block) {
            const llvm::Value* address = addressOf(instruction);
            const llvm::Value* underlying = address != nullptr ? llvm::getUnderlyingObject(address) : nullptr;
            if (underlying != nullptr && !llvm::isa<llvm::AllocaInst>(underlying) &&
                !llvm::isa<llvm::GlobalVariable>(underlying)) {
                accesses.push_back(&instruction);
            }
        }
    }
    return accesses;
}

// Every read and write of memory by the program's own code through a pointer (accessesOf) tells the
// recorder, before it, the address and its size and whether it writes: so that the recording names
// the statement that reads or writes what the program has given back.
bool tellAccesses(llvm::Module& module)
{
    llvm::LLVMContext& context = module.getContext();
    const llvm::FunctionCallee access = LESSON_HOOK(module, lesson_access);
    const llvm::DataLayout& layout = module.getDataLayout();
    bool changed = false;
    for (llvm::Function& function : module) {
        llvm::DISubprogram* program = function.getSubprogram();
        if (function.isDeclaration() || program == nullptr || !isProgramsOwn(program) ||
            function.getName().startswith("lesson_") || function.getName().startswith("recorder")) {
            continue;
        }
        for (llvm::Instruction* instruction : accessesOf(function)) {
            auto* store = llvm::dyn_cast<llvm::StoreInst>(instruction);
            llvm::Type* type =
                store != nullptr ? store->getValueOperand()->getType() : instruction->getType();
            llvm::IRBuilder<> builder(instruction);
            builder.SetCurrentDebugLocation(
                instruction->getDebugLoc() ? instruction->getDebugLoc().get()
                                           : llvm::DILocation::get(context, program->getLine(), 0, program));
            builder.CreateCall(
                access,
                {builder.CreatePointerCast(addressOf(*instruction), llvm::Type::getInt8PtrTy(context)),
                 builder.getInt32(static_cast<std::uint32_t>(layout.getTypeStoreSize(type))),
                 builder.getInt32(store != nullptr ? 1 : 0)});
            changed = true;
        }
    }
    return changed;
}

struct LifetimePass : llvm::PassInfoMixin<LifetimePass> {
    // NOLINTNEXTLINE(readability-convert-member-functions-to-static): the pass manager calls it so
    llvm::PreservedAnalyses run(llvm::Module& module, llvm::ModuleAnalysisManager& /*analyses*/)
    {
        llvm::LLVMContext& context = module.getContext();
        llvm::Type* pointer = llvm::Type::getInt8PtrTy(context);
        const llvm::FunctionCallee report = LESSON_HOOK(module, lesson_lifetime);
        bool changed = false;
        for (llvm::Function& function : module) {
            llvm::DISubprogram* program = function.getSubprogram();
            if (function.isDeclaration() || function.arg_empty() || program == nullptr) {
                continue;
            }
            const auto* own = llvm::dyn_cast_or_null<llvm::DICompositeType>(program->getScope());
            if (own == nullptr) {
                continue;
            }
            const llvm::Optional<Lifetime> lifetime = lifetimeOf(function, program, own);
            if (!lifetime) {
                continue;
            }
            const auto tell = [&](llvm::Instruction* before, Lifetime what) {
                llvm::IRBuilder<> builder(before);
                // At the function's own line, as every call in a function with debug information must be.
                builder.SetCurrentDebugLocation(
                    llvm::DILocation::get(context, program->getLine(), 0, program));
                builder.CreateCall(report,
                                   {builder.getInt32(static_cast<std::uint32_t>(what)),
                                    builder.CreatePointerCast(function.getArg(0), pointer),
                                    builder.CreateGlobalStringPtr(qualifiedName(own)),
                                    builder.CreateGlobalStringPtr(classOf(function)),
                                    builder.getInt32(static_cast<std::uint32_t>(own->getSizeInBits() / 8)),
                                    builder.CreateGlobalStringPtr(pointerMembersOf(own))});
            };
            if (*lifetime != Lifetime::CopyAssigns && *lifetime != Lifetime::MoveAssigns) {
                for (llvm::ReturnInst* ends : returnsOf(function)) {
                    tell(ends, *lifetime == Lifetime::DestroyBegins ? Lifetime::DestroyEnds
                                                                    : Lifetime::ConstructEnds);
                }
            }
            tell(&*function.getEntryBlock().getFirstInsertionPt(), *lifetime);
            changed = true;
        }
        changed = tellAccesses(module) || changed;
        changed = tellFrames(module) || changed;
        changed = tellStatics(module) || changed;
        return changed ? llvm::PreservedAnalyses::none() : llvm::PreservedAnalyses::all();
    }
};

} // namespace

extern "C" LLVM_ATTRIBUTE_WEAK llvm::PassPluginLibraryInfo llvmGetPassPluginInfo()
{
    return {LLVM_PLUGIN_API_VERSION, "lesson-lifetimes", "1", [](llvm::PassBuilder& builder) {
                builder.registerPipelineStartEPCallback(
                    [](llvm::ModulePassManager& passes, llvm::OptimizationLevel /*level*/) {
                        passes.addPass(LifetimePass());
                    });
            }};
}
