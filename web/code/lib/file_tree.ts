import type { CodeFileEntry } from '../types';

/** A node of the explorer's tree: folders hold children; implicit folders are known only from the paths below them. */
export interface CodeTreeNode {
  name: string;
  path: string;
  kind: 'folder' | 'file';
  implicit?: boolean;
  language?: string;
  version?: number;
  children: CodeTreeNode[];
}

const collator = new Intl.Collator(undefined, { numeric: true });

function sortLevel(nodes: CodeTreeNode[]): void {
  nodes.sort((a, b) => (a.kind === b.kind ? collator.compare(a.name, b.name) : a.kind === 'folder' ? -1 : 1));
  for (const node of nodes) if (node.kind === 'folder') sortLevel(node.children);
}

/** Builds the folder tree of a flat file list; folders come before files at every level. */
export function buildCodeFileTree(entries: readonly CodeFileEntry[]): CodeTreeNode[] {
  const folders = new Map<string, CodeTreeNode>();
  const root: CodeTreeNode[] = [];
  const parentList = (path: string) => {
    const slash = path.lastIndexOf('/');
    return slash < 0 ? root : ensureFolder(path.slice(0, slash), true).children;
  };
  function ensureFolder(path: string, implicit: boolean): CodeTreeNode {
    const existing = folders.get(path);
    if (existing) {
      if (!implicit) existing.implicit = false;
      return existing;
    }
    const node: CodeTreeNode = { name: path.slice(path.lastIndexOf('/') + 1), path, kind: 'folder', implicit, children: [] };
    folders.set(path, node);
    parentList(path).push(node);
    return node;
  }
  for (const entry of entries) {
    if (entry.kind === 'folder') ensureFolder(entry.path, false);
    else parentList(entry.path).push({ name: entry.path.slice(entry.path.lastIndexOf('/') + 1), path: entry.path, kind: 'file', language: entry.language, version: entry.version, children: [] });
  }
  sortLevel(root);
  return root;
}
