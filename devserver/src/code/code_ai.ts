/** The stand-in code AI: an index of symbols, answers built from the files themselves, and the import graph for impact checks. */

export interface FileText {
  path: string;
  text: string;
}

export const CODE_AI_MODEL = 'zentrova-code-sim';

const SYMBOL = /^\s*(?:export\s+)?(?:default\s+)?(?:async\s+)?(function|class|interface|type|const|def)\s+([A-Za-z_$][\w$]*)/;

export function symbolsOf(text: string): Array<{ kind: string; name: string; startLine: number }> {
  const out = [];
  const lines = text.split('\n');
  for (let i = 0; i < lines.length; i++) {
    const m = SYMBOL.exec(lines[i]!);
    if (m) out.push({ kind: m[1] === 'def' ? 'function' : m[1]!, name: m[2]!, startLine: i + 1 });
  }
  return out;
}

export function codeIndex(files: readonly FileText[]) {
  return { fileCount: files.length, symbolCount: files.reduce((n, f) => n + symbolsOf(f.text).length, 0) };
}

const IMPORT = /(?:import|export)\s[^'"]*?from\s+['"](\.{1,2}\/[^'"]+)['"]|require\(\s*['"](\.{1,2}\/[^'"]+)['"]\s*\)/g;

/** The workspace path an import specifier of `from` names, trying the usual extensions. */
function resolveImport(from: string, spec: string, paths: ReadonlySet<string>): string | null {
  const parts = from.split('/').slice(0, -1);
  for (const seg of spec.split('/')) {
    if (seg === '..') parts.pop();
    else if (seg !== '.') parts.push(seg);
  }
  const base = parts.join('/');
  for (const candidate of [base, `${base}.ts`, `${base}.tsx`, `${base}.js`, `${base}/index.ts`]) if (paths.has(candidate)) return candidate;
  return null;
}

export function codeImpact(files: readonly FileText[], target: { path: string } | { symbol: string }) {
  const paths = new Set(files.map((f) => f.path));
  const importers = new Map<string, string[]>();
  for (const f of files) {
    for (const m of f.text.matchAll(IMPORT)) {
      const to = resolveImport(f.path, m[1] ?? m[2]!, paths);
      if (to) importers.set(to, [...(importers.get(to) ?? []), f.path]);
    }
  }
  const roots = 'path' in target
    ? (paths.has(target.path) ? [target.path] : [])
    : files.filter((f) => symbolsOf(f.text).some((s) => s.name === target.symbol)).map((f) => f.path);
  const symbols = roots.flatMap((r) => symbolsOf(files.find((f) => f.path === r)!.text)).filter((s) => 'path' in target || s.name === target.symbol);
  const LIMIT = 100;
  const seen = new Set(roots);
  const dependents: Array<{ path: string; depth: number }> = [];
  let frontier = roots;
  for (let depth = 1; frontier.length && dependents.length < LIMIT; depth++) {
    const next: string[] = [];
    for (const p of frontier) for (const d of importers.get(p) ?? []) if (!seen.has(d)) { seen.add(d); next.push(d); dependents.push({ path: d, depth }); }
    frontier = next;
  }
  const tests = dependents.map((d) => d.path).filter((p) => /\.(test|spec)\.[a-z]+$/.test(p));
  return { roots, symbols, dependents: dependents.slice(0, LIMIT), truncated: dependents.length > LIMIT, tests };
}

const LABELS: Record<string, string> = {
  ask: 'Answer', explain: 'Explanation', fix: 'Proposed fix', refactor: 'Refactoring', tests: 'Tests', bugs: 'Possible bugs', optimize: 'Optimisation', document: 'Documentation',
};

/** An answer in the model's shape: text with the relevant code fenced by three backticks. */
export function assistAnswer(action: string, path: string | null, prompt: string, files: readonly FileText[]) {
  const file = path ? files.find((f) => f.path === path) : undefined;
  const context = file ? [file.path] : files.slice(0, 3).map((f) => f.path);
  const question = prompt ? ` You asked: ${prompt}` : '';
  const head = file
    ? `${LABELS[action] ?? 'Answer'} for ${file.path}: it defines ${symbolsOf(file.text).map((s) => s.name).join(', ') || 'no named symbols'}.${question}`
    : `${LABELS[action] ?? 'Answer'} across ${files.length} files.${question}`;
  const snippet = (file?.text ?? files[0]?.text ?? '').split('\n').slice(0, 8).join('\n');
  const language = file?.path.endsWith('.py') ? 'python' : 'ts';
  return { action, model: CODE_AI_MODEL, result: `${head}\n\n\`\`\`${language}\n${snippet}\n\`\`\`\n\nThis is a stand-in model: check its advice before you use it.`, contextFiles: context };
}
