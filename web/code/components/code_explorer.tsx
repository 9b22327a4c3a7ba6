// The file explorer: the workspace's folder tree with opening, creating, renaming and deleting.
import { useMemo, useState, type KeyboardEvent } from 'react';
import { ChevronDown, ChevronRight, FilePlus, FolderPlus, Pencil, Trash2, Folder, FileCode } from 'lucide-react';
import { cn } from '@zentrova-one/ui';
import { buildCodeFileTree, type CodeTreeNode } from '../lib/file_tree';
import type { CodeFileEntry } from '../types';
import { CODE_EXPLORER_TEXT as T } from './texts';

export interface CodeExplorerProps {
  files: readonly CodeFileEntry[];
  activePath: string | null;
  dirtyPaths: ReadonlySet<string>;
  canEdit: boolean;
  onOpen(path: string): void;
  onCreate(path: string, kind: 'file' | 'folder'): void;
  onRename(from: string, to: string): void;
  onDelete(path: string): void;
}

/** An inline name field: where it is, what it makes, and its starting text. */
type Draft = { kind: 'create'; parent: string; entry: 'file' | 'folder' } | { kind: 'rename'; path: string };

const parentOf = (path: string) => (path.includes('/') ? path.slice(0, path.lastIndexOf('/')) : '');
const join = (parent: string, name: string) => (parent ? `${parent}/${name}` : name);

function NameField({ initial, placeholder, onDone }: { initial: string; placeholder: string; onDone(name: string | null): void }) {
  const [value, setValue] = useState(initial);
  const [finished, setFinished] = useState(false);
  const finish = (name: string | null) => {
    if (finished) return;
    setFinished(true);
    onDone(name);
  };
  const onKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === 'Enter') finish(value.trim() || null);
    if (e.key === 'Escape') finish(null);
  };
  return (
    <input
      autoFocus
      className="w-full rounded border border-border bg-surface px-1 py-0.5 text-xs text-text outline-none focus:border-primary"
      value={value}
      placeholder={placeholder}
      onChange={(e) => setValue(e.target.value)}
      onKeyDown={onKey}
      onBlur={() => finish(value.trim() || null)}
    />
  );
}

export function CodeExplorer({ files, activePath, dirtyPaths, canEdit, onOpen, onCreate, onRename, onDelete }: CodeExplorerProps) {
  const tree = useMemo(() => buildCodeFileTree(files), [files]);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const [draft, setDraft] = useState<Draft | null>(null);

  const toggle = (path: string, open?: boolean) =>
    setCollapsed((current) => {
      const next = new Set(current);
      if (open ?? next.has(path)) next.delete(path);
      else next.add(path);
      return next;
    });

  const startCreate = (parent: string, entry: 'file' | 'folder') => {
    if (parent) toggle(parent, true);
    setDraft({ kind: 'create', parent, entry });
  };

  const finishDraft = (name: string | null) => {
    const current = draft;
    setDraft(null);
    if (!current || !name) return;
    if (current.kind === 'create') onCreate(join(current.parent, name), current.entry);
    else {
      const to = join(parentOf(current.path), name);
      if (to !== current.path) onRename(current.path, to);
    }
  };

  const createField = (parent: string, depth: number) =>
    draft?.kind === 'create' && draft.parent === parent ? (
      <div style={{ paddingLeft: 8 + depth * 14 }} className="py-0.5 pr-2">
        <NameField initial="" placeholder={draft.entry === 'file' ? T.filePlaceholder : T.folderPlaceholder} onDone={finishDraft} />
      </div>
    ) : null;

  const row = (node: CodeTreeNode, depth: number) => {
    const isFolder = node.kind === 'folder';
    const open = isFolder && !collapsed.has(node.path);
    const renaming = draft?.kind === 'rename' && draft.path === node.path;
    const act = () => (isFolder ? toggle(node.path) : onOpen(node.path));
    return (
      <li key={node.path}>
        <div
          role="treeitem"
          aria-expanded={isFolder ? open : undefined}
          aria-selected={node.path === activePath}
          tabIndex={0}
          data-path={node.path}
          className={cn('group flex cursor-pointer items-center gap-1 py-0.5 pr-2 text-xs text-text-secondary hover:bg-surface-hover', node.path === activePath && 'bg-primary/15 text-text')}
          style={{ paddingLeft: 8 + depth * 14 }}
          onClick={act}
          onKeyDown={(e) => e.key === 'Enter' && e.target === e.currentTarget && act()}
        >
          {isFolder ? (open ? <ChevronDown className="size-3" /> : <ChevronRight className="size-3" />) : <span className="inline-block size-3" />}
          {isFolder ? <Folder className="size-3.5 text-text-muted" /> : <FileCode className="size-3.5 text-text-muted" />}
          {renaming ? (
            <span className="flex-1" onClick={(e) => e.stopPropagation()}>
              <NameField initial={node.name} placeholder={isFolder ? T.folderPlaceholder : T.filePlaceholder} onDone={finishDraft} />
            </span>
          ) : (
            <span className="flex-1 truncate">{node.name}</span>
          )}
          {dirtyPaths.has(node.path) && <span aria-label="unsaved" className="size-1.5 rounded-full bg-text" />}
          {canEdit && !renaming && (
            <span className="hidden gap-0.5 group-hover:flex group-focus-within:flex" onClick={(e) => e.stopPropagation()}>
              {isFolder && (
                <>
                  <IconButton label={T.newFile} onClick={() => startCreate(node.path, 'file')}><FilePlus className="size-3" /></IconButton>
                  <IconButton label={T.newFolder} onClick={() => startCreate(node.path, 'folder')}><FolderPlus className="size-3" /></IconButton>
                </>
              )}
              <IconButton label={T.rename} onClick={() => setDraft({ kind: 'rename', path: node.path })}><Pencil className="size-3" /></IconButton>
              <IconButton label={T.delete} onClick={() => onDelete(node.path)}><Trash2 className="size-3" /></IconButton>
            </span>
          )}
        </div>
        {isFolder && open && (
          <ul role="group">
            {createField(node.path, depth + 1)}
            {node.children.map((child) => row(child, depth + 1))}
          </ul>
        )}
      </li>
    );
  };

  return (
    <nav className="flex h-full flex-col" aria-label={T.title}>
      <div className="flex items-center justify-between px-2 py-1.5">
        <span className="text-[11px] font-semibold uppercase tracking-wide text-text-muted">{T.title}</span>
        {canEdit && (
          <span className="flex gap-0.5">
            <IconButton label={T.newFile} onClick={() => startCreate('', 'file')}><FilePlus className="size-3.5" /></IconButton>
            <IconButton label={T.newFolder} onClick={() => startCreate('', 'folder')}><FolderPlus className="size-3.5" /></IconButton>
          </span>
        )}
      </div>
      <ul role="tree" className="min-h-0 flex-1 overflow-auto">
        {createField('', 0)}
        {tree.map((node) => row(node, 0))}
      </ul>
      {files.length === 0 && !draft && <p className="px-3 py-2 text-xs text-text-muted">{canEdit ? T.emptyEditable : T.empty}</p>}
    </nav>
  );
}

function IconButton({ label, onClick, children }: { label: string; onClick(): void; children: React.ReactNode }) {
  return (
    <button type="button" aria-label={label} title={label} className="rounded p-0.5 text-text-muted hover:bg-surface-hover hover:text-text" onClick={onClick}>
      {children}
    </button>
  );
}
