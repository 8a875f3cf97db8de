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
#include <llvm/ADT/SmallVector.h>
#include <llvm/Analysis/ValueTracking.h>
#include <llvm/Demangle/Demangle.h>
#include <llvm/IR/DebugInfoMetadata.h>
#include <llvm/IR/IRBuilder.h>
#include <llvm/IR/Instructions.h>
#include <llvm/IR/IntrinsicInst.h>
#include <llvm/IR/Module.h>
#include <llvm/IR/PassManager.h>
#include <llvm/Passes/PassBuilder.h>
#include <llvm/Passes/PassPlugin.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

namespace {

// What a function does to the object it runs on, as the recorder numbers it (recorder.cpp).
enum class Lifetime : int {
    Constructs = 0,
    CopyConstructs = 1,
    MoveConstructs = 2,
    CopyAssigns = 3,
    MoveAssigns = 4,
    DestroyBegins = 5,
    DestroyEnds = 6,
    ConstructEnds = 7,
};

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
        const std::string outerName =
            outer->getName().empty() ? std::string("(anonymous namespace)") : outer->getName().str();
        name = outerName + "::" + name;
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

// What a function does to its object, or nothing when it is no constructor, assignment or
// destructor, or not the one that holds the body: only a base object's constructor and destructor
// (C2, D2), which a complete object's (C1, D1) call or stand for.
llvm::Optional<Lifetime> lifetimeOf(const llvm::Function& function, const llvm::DISubprogram* program,
                                    const llvm::DICompositeType* own)
{
    const std::string mangled = function.getName().str();
    llvm::ItaniumPartialDemangler demangler;
    if (demangler.partialDemangle(mangled.c_str())) {
        return llvm::None;
    }
    if (demangler.isCtorOrDtor()) {
        const bool destructor = program->getName().startswith("~");
        if (mangled.find(destructor ? "D2E" : "C2E") == std::string::npos) {
            return llvm::None;
        }
        if (destructor) {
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

// Whether a function is the program's own, not the standard library's: its file is not in a
// folder of headers that a system includes.
bool isProgramsOwn(const llvm::DISubprogram* program)
{
    const llvm::DIFile* file = program->getFile();
    if (file == nullptr) {
        return false;
    }
    const std::string path = (file->getDirectory() + "/" + file->getFilename()).str();
    return path.find("/include/") == std::string::npos && path.find("/system/") == std::string::npos;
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
            const llvm::DILocation* at = instruction.getDebugLoc().get();
            if (at == nullptr || at->getLine() <= last) {
                continue;
            }
            for (const llvm::DIScope* within = at->getScope(); within != nullptr;
                 within = within->getScope()) {
                if (within == scope) {
                    last = at->getLine();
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

// Every function of the program's own tells the recorder as it begins, with its name, and as it
// ends; as each of its pointers and objects is declared, its name, where it is kept, the line of
// its declaration, the last line of its scope and whether it is an object; and as a pointer of it is
// given what a call returns, the function called and where the pointer is kept: so that the
// recording knows the frames that run, the pointers in them, what they are given and the lists that
// they hold.
bool tellFrames(llvm::Module& module)
{
    llvm::LLVMContext& context = module.getContext();
    llvm::Type* pointer = llvm::Type::getInt8PtrTy(context);
    llvm::Type* nothing = llvm::Type::getVoidTy(context);
    const llvm::FunctionCallee enter = module.getOrInsertFunction("lesson_enter", nothing, pointer);
    const llvm::FunctionCallee variable = module.getOrInsertFunction(
        "lesson_variable", nothing, pointer, pointer, llvm::Type::getInt32Ty(context),
        llvm::Type::getInt32Ty(context), llvm::Type::getInt32Ty(context));
    const llvm::FunctionCallee leave = module.getOrInsertFunction("lesson_leave", nothing);
    const llvm::FunctionCallee given =
        module.getOrInsertFunction("lesson_returned", nothing, pointer, pointer);
    bool changed = false;
    for (llvm::Function& function : module) {
        llvm::DISubprogram* program = function.getSubprogram();
        if (function.isDeclaration() || program == nullptr || !isProgramsOwn(program) ||
            function.getName().startswith("lesson_")) {
            continue;
        }
        const llvm::DILocation* at = llvm::DILocation::get(context, program->getLine(), 0, program);
        llvm::SmallVector<llvm::DbgDeclareInst*, 8> declared;
        for (llvm::BasicBlock& block : function) {
            for (llvm::Instruction& instruction : block) {
                auto* declare = llvm::dyn_cast<llvm::DbgDeclareInst>(&instruction);
                if (declare != nullptr && holdsOf(declare->getVariable()->getType()) != Holds::nothing &&
                    declare->getAddress() != nullptr) {
                    declared.push_back(declare);
                }
            }
        }
        llvm::IRBuilder<> builder(&*function.getEntryBlock().getFirstInsertionPt());
        builder.SetCurrentDebugLocation(at);
        builder.CreateCall(enter, {builder.CreateGlobalStringPtr(functionName(program))});
        for (llvm::DbgDeclareInst* declare : declared) {
            builder.SetInsertPoint(declare->getNextNode());
            builder.SetCurrentDebugLocation(at);
            const llvm::DILocalVariable* named = declare->getVariable();
            builder.CreateCall(variable,
                               {builder.CreateGlobalStringPtr(named->getName()),
                                builder.CreatePointerCast(declare->getAddress(), pointer),
                                builder.getInt32(static_cast<int>(named->getLine())),
                                builder.getInt32(static_cast<int>(lastLineIn(function, named->getScope()))),
                                builder.getInt32(holdsOf(named->getType()) == Holds::object ? 1 : 0)});
        }
        // A pointer's store of a call's result, as a pointer initialized or assigned by a call stores it.
        llvm::SmallVector<std::pair<llvm::StoreInst*, std::string>, 4> stores;
        for (llvm::BasicBlock& block : function) {
            for (llvm::Instruction& instruction : block) {
                auto* store = llvm::dyn_cast<llvm::StoreInst>(&instruction);
                const auto* call =
                    store != nullptr ? llvm::dyn_cast<llvm::CallBase>(store->getValueOperand()) : nullptr;
                const bool intoPointer =
                    call != nullptr && std::any_of(declared.begin(), declared.end(), [&](auto* declare) {
                        return declare->getAddress() == store->getPointerOperand() &&
                               holdsOf(declare->getVariable()->getType()) == Holds::pointer;
                    });
                const llvm::Optional<std::string> name = intoPointer ? calledName(*call) : llvm::None;
                if (name) {
                    stores.emplace_back(store, *name);
                }
            }
        }
        for (const auto& stored : stores) {
            llvm::StoreInst* store = stored.first;
            builder.SetInsertPoint(store->getNextNode());
            builder.SetCurrentDebugLocation(store->getDebugLoc() ? store->getDebugLoc().get() : at);
            builder.CreateCall(given, {builder.CreateGlobalStringPtr(stored.second),
                                       builder.CreatePointerCast(store->getPointerOperand(), pointer)});
        }
        for (llvm::ReturnInst* ends : returnsOf(function)) {
            builder.SetInsertPoint(ends);
            builder.SetCurrentDebugLocation(at);
            builder.CreateCall(leave, {});
        }
        changed = true;
    }
    return changed;
}

// Every read and write of memory by the program's own code through a pointer (not of its frames' own
// variables) tells the recorder, before it, the address and its size and whether it writes: so that
// the recording names the statement that reads or writes what the program has given back.
bool tellAccesses(llvm::Module& module)
{
    llvm::LLVMContext& context = module.getContext();
    llvm::Type* integer = llvm::Type::getInt32Ty(context);
    const llvm::FunctionCallee access = module.getOrInsertFunction(
        "lesson_access", llvm::Type::getVoidTy(context), llvm::Type::getInt8PtrTy(context), integer, integer);
    const llvm::DataLayout& layout = module.getDataLayout();
    bool changed = false;
    for (llvm::Function& function : module) {
        llvm::DISubprogram* program = function.getSubprogram();
        if (function.isDeclaration() || program == nullptr || !isProgramsOwn(program) ||
            function.getName().startswith("lesson_") || function.getName().startswith("recorder")) {
            continue;
        }
        llvm::SmallVector<llvm::Instruction*, 32> accesses;
        for (llvm::BasicBlock& block : function) {
            for (llvm::Instruction& instruction : block) {
                llvm::Value* address = nullptr;
                if (auto* load = llvm::dyn_cast<llvm::LoadInst>(&instruction)) {
                    address = load->getPointerOperand();
                } else if (auto* store = llvm::dyn_cast<llvm::StoreInst>(&instruction)) {
                    address = store->getPointerOperand();
                }
                const llvm::Value* underlying =
                    address != nullptr ? llvm::getUnderlyingObject(address) : nullptr;
                if (underlying != nullptr && !llvm::isa<llvm::AllocaInst>(underlying) &&
                    !llvm::isa<llvm::GlobalVariable>(underlying)) {
                    accesses.push_back(&instruction);
                }
            }
        }
        for (llvm::Instruction* instruction : accesses) {
            auto* store = llvm::dyn_cast<llvm::StoreInst>(instruction);
            llvm::Value* address = store != nullptr
                                       ? store->getPointerOperand()
                                       : llvm::cast<llvm::LoadInst>(instruction)->getPointerOperand();
            llvm::Type* type =
                store != nullptr ? store->getValueOperand()->getType() : instruction->getType();
            llvm::IRBuilder<> builder(instruction);
            builder.SetCurrentDebugLocation(
                instruction->getDebugLoc() ? instruction->getDebugLoc().get()
                                           : llvm::DILocation::get(context, program->getLine(), 0, program));
            builder.CreateCall(access, {builder.CreatePointerCast(address, llvm::Type::getInt8PtrTy(context)),
                                        builder.getInt32(static_cast<int>(layout.getTypeStoreSize(type))),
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
        llvm::Type* integer = llvm::Type::getInt32Ty(context);
        // void lesson_lifetime(int what, const void* object, const char* type, const char* demangled, int
        // size,
        //                     const char* members)
        const llvm::FunctionCallee report =
            module.getOrInsertFunction("lesson_lifetime", llvm::Type::getVoidTy(context), integer, pointer,
                                       pointer, pointer, integer, pointer);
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
                builder.CreateCall(report, {builder.getInt32(static_cast<int>(what)),
                                            builder.CreatePointerCast(function.getArg(0), pointer),
                                            builder.CreateGlobalStringPtr(qualifiedName(own)),
                                            builder.CreateGlobalStringPtr(classOf(function)),
                                            builder.getInt32(static_cast<int>(own->getSizeInBits() / 8)),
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
