/**
 * A Git provider kept in memory for the development server: repositories with branches and commits,
 * each commit holding the whole file tree. It answers what the workspace's source-control calls need
 * (branches, history, a diff of two refs, a file at a ref) and takes pulls' reads and commits' writes.
 */
import { createHash } from 'node:crypto';

export interface GitCommit {
  sha: string;
  parent: string | null;
  message: string;
  author: string;
  date: string;
  files: ReadonlyMap<string, string>;
}

interface GitRepository {
  fullName: string;
  isPrivate: boolean;
  defaultBranch: string;
  branches: Map<string, string>;
  commits: Map<string, GitCommit>;
}

export interface DiffEntry {
  path: string;
  status: 'added' | 'modified' | 'removed' | 'renamed';
  additions: number;
  deletions: number;
}

export const FAKE_PROVIDER_HOST = 'https://github.com';

const SEEDED: Array<{ fullName: string; isPrivate: boolean; files: Record<string, string> }> = [
  {
    fullName: 'acme/relaunch',
    isPrivate: true,
    files: {
      'README.md': '# Website relaunch\n\nShared code of the relaunch.\n',
      'package.json': '{\n  "name": "relaunch",\n  "private": true\n}\n',
      'src/app.ts': "import { greet } from './greet';\n\nexport function main(): void {\n  console.log(greet('Zentrova'));\n}\n",
      'src/greet.ts': 'export function greet(name: string): string {\n  return `Hello, ${name}!`;\n}\n',
      'src/greet.test.ts': "import { greet } from './greet';\n\nit('greets', () => expect(greet('a')).toBe('Hello, a!'));\n",
    },
  },
  {
    fullName: 'acme/design-system',
    isPrivate: false,
    files: { 'README.md': '# Design system\n', 'tokens.css': ':root {\n  --brand: #3182ce;\n}\n' },
  },
];

/** Lines of `a` that `b` lacks, counting repeats (a plain multiset difference, enough for figures). */
function linesMissing(a: string, b: string): number {
  const left = a === '' ? [] : a.split('\n');
  const right = new Map<string, number>();
  for (const line of b === '' ? [] : b.split('\n')) right.set(line, (right.get(line) ?? 0) + 1);
  let missing = 0;
  for (const line of left) {
    const n = right.get(line) ?? 0;
    if (n > 0) right.set(line, n - 1);
    else missing++;
  }
  return missing;
}

export class FakeGitProvider {
  private repos = new Map<string, GitRepository>();
  private counter = 0;

  constructor() {
    this.reset();
  }

  reset(): void {
    this.repos.clear();
    this.counter = 0;
    for (const seed of SEEDED) {
      const repo: GitRepository = { fullName: seed.fullName, isPrivate: seed.isPrivate, defaultBranch: 'main', branches: new Map(), commits: new Map() };
      this.repos.set(seed.fullName, repo);
      const first = this.addCommit(repo, null, 'Initial commit', 'Acme Bot', new Map(Object.entries(seed.files)), '2026-01-05T09:00:00.000Z');
      repo.branches.set('main', first.sha);
      const dev = this.addCommit(repo, first.sha, 'Add a farewell', 'Acme Bot', new Map([...first.files, ['src/farewell.ts', "export const farewell = (name: string) => `Bye, ${name}!`;\n"]]), '2026-01-06T09:00:00.000Z');
      repo.branches.set('develop', dev.sha);
    }
  }

  repositories(): Array<{ externalId: string; fullName: string; isPrivate: boolean }> {
    return [...this.repos.values()].map((r) => ({ externalId: `${FAKE_PROVIDER_HOST}/${r.fullName}`, fullName: r.fullName, isPrivate: r.isPrivate }));
  }

  has(fullName: string): boolean {
    return this.repos.has(fullName);
  }

  describe(fullName: string) {
    const repo = this.repo(fullName);
    return { name: repo.fullName.split('/')[1]!, url: `${FAKE_PROVIDER_HOST}/${repo.fullName}`, provider: 'github', defaultBranch: repo.defaultBranch };
  }

  branches(fullName: string): Array<{ name: string; isDefault: boolean }> {
    const repo = this.repo(fullName);
    return [...repo.branches.keys()].sort().map((name) => ({ name, isDefault: name === repo.defaultBranch }));
  }

  hasBranch(fullName: string, branch: string): boolean {
    return this.repo(fullName).branches.has(branch);
  }

  /** The history of a ref, newest first. */
  commits(fullName: string, ref: string, limit = 30): Array<{ sha: string; message: string; author: string; date: string }> {
    const repo = this.repo(fullName);
    const out = [];
    for (let at = this.resolve(repo, ref); at && out.length < limit; at = repo.commits.get(at.parent ?? '') ?? null) {
      out.push({ sha: at.sha, message: at.message, author: at.author, date: at.date });
    }
    return out;
  }

  /** The file tree at a ref, or null when the ref is unknown. */
  tree(fullName: string, ref: string): ReadonlyMap<string, string> | null {
    return this.resolve(this.repo(fullName), ref)?.files ?? null;
  }

  file(fullName: string, ref: string, path: string): string | null {
    return this.tree(fullName, ref)?.get(path) ?? null;
  }

  diff(fullName: string, base: string, head: string): DiffEntry[] | null {
    const from = this.tree(fullName, base);
    const to = this.tree(fullName, head);
    if (!from || !to) return null;
    const out: DiffEntry[] = [];
    for (const path of [...new Set([...from.keys(), ...to.keys()])].sort()) {
      const a = from.get(path);
      const b = to.get(path);
      if (a === b) continue;
      if (a === undefined) out.push({ path, status: 'added', additions: linesMissing(b!, ''), deletions: 0 });
      else if (b === undefined) out.push({ path, status: 'removed', additions: 0, deletions: linesMissing(a, '') });
      else out.push({ path, status: 'modified', additions: linesMissing(b, a), deletions: linesMissing(a, b) });
    }
    return out;
  }

  createBranch(fullName: string, name: string, fromRef: string): boolean {
    const repo = this.repo(fullName);
    const from = this.resolve(repo, fromRef);
    if (!from || repo.branches.has(name)) return false;
    repo.branches.set(name, from.sha);
    return true;
  }

  /** Writes a whole tree as the next commit of a branch; null when the branch is unknown. */
  commit(fullName: string, branch: string, message: string, author: string, files: ReadonlyMap<string, string>): GitCommit | null {
    const repo = this.repo(fullName);
    const parent = repo.branches.get(branch);
    if (!parent) return null;
    const commit = this.addCommit(repo, parent, message, author, new Map(files), new Date().toISOString());
    repo.branches.set(branch, commit.sha);
    return commit;
  }

  private repo(fullName: string): GitRepository {
    const repo = this.repos.get(fullName);
    if (!repo) throw new Error(`unknown repository ${fullName}`);
    return repo;
  }

  private resolve(repo: GitRepository, ref: string): GitCommit | null {
    const sha = repo.branches.get(ref) ?? (repo.commits.has(ref) ? ref : undefined);
    return sha ? repo.commits.get(sha)! : null;
  }

  private addCommit(repo: GitRepository, parent: string | null, message: string, author: string, files: Map<string, string>, date: string): GitCommit {
    const sha = createHash('sha1').update(`${repo.fullName}\n${parent}\n${message}\n${++this.counter}`).digest('hex');
    const commit = { sha, parent, message, author, date, files };
    repo.commits.set(sha, commit);
    return commit;
  }
}
