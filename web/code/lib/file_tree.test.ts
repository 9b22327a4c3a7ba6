import { buildCodeFileTree, type CodeTreeNode } from './file_tree';
import type { CodeFileEntry } from '../types';

const file = (path: string): CodeFileEntry => ({ path, kind: 'file', language: 'plaintext', version: 1 });
const folder = (path: string): CodeFileEntry => ({ path, kind: 'folder' });
/** The tree as "name" for files and "name/" (with "~" when implicit) for folders, nested. */
const shape = (nodes: CodeTreeNode[]): unknown[] => nodes.map((n) => (n.kind === 'file' ? n.name : { [`${n.name}/${n.implicit ? '~' : ''}`]: shape(n.children) }));

describe('buildCodeFileTree', () => {
  it.each<[string, CodeFileEntry[], unknown[]]>([
    ['implies the folders of a deep file', [file('a/b/c.txt')], [{ 'a/~': [{ 'b/~': ['c.txt'] }] }]],
    ['turns an implied folder explicit when it is listed after its files', [file('a/b/c.txt'), folder('a')], [{ 'a/': [{ 'b/~': ['c.txt'] }] }]],
    ['turns an implied folder explicit when it is listed first', [folder('a'), file('a/x.ts')], [{ 'a/': ['x.ts'] }]],
    ['puts folders before files whatever their names', [file('a.ts'), file('z/y.ts'), folder('b'), file('B.md')], [{ 'b/': [] }, { 'z/~': ['y.ts'] }, 'a.ts', 'B.md']],
    ['sorts each level by locale with numbers in order', [file('f10.ts'), file('f2.ts'), file('d/f10'), file('d/f9')], [{ 'd/~': ['f9', 'f10'] }, 'f2.ts', 'f10.ts']],
    ['answers nothing for no files', [], []],
  ])('%s', (_name, entries, want) => expect(shape(buildCodeFileTree(entries))).toEqual(want));

  it('keeps one node per folder path with the full path on every node', () => {
    const [a] = buildCodeFileTree([file('a/x'), file('a/y'), folder('a/b')]);
    expect(a!.children.map((c) => c.path)).toEqual(['a/b', 'a/x', 'a/y']);
  });
});
