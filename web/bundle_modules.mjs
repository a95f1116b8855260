// Joins the page's ES modules into the text of one module script at build
// time. The browser would fetch each module of an import map (as data: URLs)
// one after another before the page could start, a few milliseconds each on
// the path to a usable page; one script is parsed with the page instead.
//
// Each module runs in a function of its own, in the order its imports ask,
// and hands its exports on as an object that the importers take their names
// from. That is exact for what an export may be here: functions, classes and
// constants, whose bindings never change. What it cannot carry the same way
// (a `let` or `var` export, which an importer would read live, a default
// export, a namespace import, a dynamic import, a cycle) stops the build
// instead of changing what the page does.

const kIdentifier = /^[A-Za-z_$][\w$]*$/;

/** `name as local` pairs of an import's or export's braces: [name, local] each. */
function specifiers(list, where) {
  return list.split(",").map((part) => part.trim()).filter((part) => part !== "").map((part) => {
    const [name, local = name, ...rest] = part.split(/\s+as\s+/);
    if (rest.length > 0 || !kIdentifier.test(name) || !kIdentifier.test(local)) {
      throw new Error(`${where}: cannot bundle "${part}"`);
    }
    return [name, local];
  });
}

const bindingName = (module) => "bundled_" + module.replace(/[^\w$]/g, "_");

/**
 * One module's source with its imports taken from the bundled modules and
 * its export keywords removed: { code, imports (module names), exports
 * ([exported, local] pairs) }. Throws on any import or export it cannot
 * carry exactly.
 */
function transform(source, where, known) {
  const imports = [];
  const exports = [];
  let code = source.replace(/^import\s*\{([^}]*)\}\s*from\s*"([^"]+)"\s*;?/gm, (_, list, module) => {
    if (!known.has(module)) throw new Error(`${where}: imports "${module}", which the page does not carry`);
    imports.push(module);
    const names = specifiers(list, where).map(([name, local]) => (name === local ? name : `${name}: ${local}`));
    return `const { ${names.join(", ")} } = ${bindingName(module)};`;
  });
  code = code.replace(/^export\s*\{([^}]*)\}\s*;?/gm, (_, list) => {
    for (const [local, name] of specifiers(list, where)) exports.push([name, local]);
    return "";
  });
  code = code.replace(/^export\s+((?:async\s+)?function\s*\*?|class|const)\s+([A-Za-z_$][\w$]*)/gm, (_, kind, name) => {
    exports.push([name, name]);
    return `${kind} ${name}`;
  });
  const left = /^\s*(import|export)\b(?!\s*\()|\bimport\s*\(|\bimport\.meta\b/m.exec(code);
  if (left) throw new Error(`${where}: cannot bundle "${code.slice(left.index).trim().split("\n")[0]}"`);
  return { code, imports, exports };
}

/**
 * The text of one module script: the modules of `modules` ({ name: source })
 * that `entry` (the page's own script's source) needs, directly or through
 * each other, each before its importers, then the entry itself. Throws where
 * a module cannot be carried exactly (see above) or the imports form a cycle.
 */
export function bundleModules(modules, entry) {
  const known = new Set(Object.keys(modules));
  const parsed = new Map();
  const order = [];
  const visiting = new Set();
  const visit = (name, from) => {
    if (parsed.has(name)) return;
    if (visiting.has(name)) throw new Error(`the modules import each other in a cycle through "${name}" (from ${from})`);
    visiting.add(name);
    const module = transform(modules[name], name, known);
    for (const imported of module.imports) visit(imported, name);
    visiting.delete(name);
    parsed.set(name, module);
    order.push(name);
  };
  const page = transform(entry, "the page's script", known);
  for (const imported of page.imports) visit(imported, "the page's script");
  if (page.exports.length > 0) throw new Error("the page's script exports nothing");
  const parts = order.map((name) => {
    const { code, exports } = parsed.get(name);
    const object = exports.map(([exported, local]) => (exported === local ? exported : `${exported}: ${local}`));
    return `// ${name}\nconst ${bindingName(name)} = (() => {\n${code}\nreturn Object.freeze({ ${object.join(", ")} });\n})();\n`;
  });
  return parts.join("") + page.code;
}
