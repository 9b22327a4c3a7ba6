/** The boards a member may open, in sections, searched and sorted; the template gallery; creating boards. */
import { useState } from 'react';
import { Archive, Clock, FolderKanban, LayoutTemplate, Loader2, MoreHorizontal, Plus, Presentation, Share2, Star, User, Users, Video } from 'lucide-react';
import { Button, toast, toastError } from '@zentrova-one/ui';
import { useConfirm } from '../../app/bridge';
import { setActiveView } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { useMe } from '../../app/query';
import type { CanvasTemplate } from '../api';
import { canManageBoard } from '../lib/board_rights';
import type { Canvas, CanvasVisibility } from '../lib/types';
import {
  useCanvases, useCanvasTemplates, useCreateCanvas, useCreateCanvasFromTemplate, useDeleteCanvas, useDuplicateCanvas, useFavoriteCanvas, useUpdateCanvas,
} from '../queries';

export const BOARD_LIST_TEXT = {
  heading: 'Whiteboard',
  create: 'New Whiteboard',
  search: 'Search whiteboards…',
  emptyTitle: 'No whiteboards yet',
  emptyText: 'Think together, build visually. Create your first whiteboard to start mapping ideas to work.',
  emptyCreate: 'Create Whiteboard',
  untitled: 'Untitled Whiteboard',
  deleted: 'Whiteboard deleted',
  objects: (n: number) => `${n} object${n === 1 ? '' : 's'}`,
  confirmDelete: (name: string) => `Delete "${name}"? This cannot be undone.`,
} as const;

export const SECTIONS = [
  { id: 'recent', label: 'Recent', icon: Clock },
  { id: 'mine', label: 'My Whiteboards', icon: User },
  { id: 'team', label: 'Team Whiteboards', icon: Users },
  { id: 'project', label: 'Project Whiteboards', icon: FolderKanban },
  { id: 'meeting', label: 'Meeting Whiteboards', icon: Video },
  { id: 'shared', label: 'Shared With Me', icon: Share2 },
  { id: 'templates', label: 'Templates', icon: LayoutTemplate },
  { id: 'archived', label: 'Archived', icon: Archive },
] as const;

const SORTS = [['recent', 'Recent'], ['name', 'Name'], ['created', 'Created'], ['favorites', 'Favorites']] as const;
const open = (canvasId: string) => setActiveView('canvas-board', { canvasId });

export function WhiteboardListPage() {
  const [section, setSection] = useState<(typeof SECTIONS)[number]['id']>('recent');
  const [search, setSearch] = useState('');
  const [sort, setSort] = useState('recent');
  const [creating, setCreating] = useState(false);
  const templates = section === 'templates';
  const boards = useCanvases({ scope: templates ? 'all' : section, ...(search.trim() ? { search: search.trim() } : {}), sort });
  const label = SECTIONS.find((s) => s.id === section)!.label;
  return (
    <div className="flex h-full min-h-0">
      <aside className="w-56 shrink-0 border-r border-slate-200 bg-white p-3">
        <h1 className="mb-3 px-2 text-[15px] font-semibold text-slate-800">{BOARD_LIST_TEXT.heading}</h1>
        <nav aria-label="Sections" className="flex flex-col gap-0.5">
          {SECTIONS.map(({ id, label: l, icon: Icon }) => (
            <button key={id} type="button" aria-current={section === id ? 'page' : undefined} onClick={() => setSection(id)}
              className={`flex items-center gap-2 rounded-md px-2 py-1.5 text-left text-[13px] ${section === id ? 'bg-[#eef4ff] text-[#1769e8]' : 'text-slate-600 hover:bg-slate-100'}`}>
              <Icon className="size-4" />{l}
            </button>
          ))}
        </nav>
      </aside>
      <main className="flex min-w-0 flex-1 flex-col gap-4 overflow-auto p-6">
        <div className="flex flex-wrap items-center gap-2">
          <h2 className="mr-auto text-lg font-semibold text-slate-800">{label}</h2>
          <input aria-label="Search whiteboards" placeholder={BOARD_LIST_TEXT.search} value={search} onChange={(e) => setSearch(e.target.value)} className="w-56 rounded-md border border-slate-300 px-2.5 py-1.5 text-[13px]" />
          <select aria-label="Sort" value={sort} onChange={(e) => setSort(e.target.value)} className="rounded-md border border-slate-300 px-2 py-1.5 text-[13px]">
            {SORTS.map(([v, l]) => <option key={v} value={v}>{l}</option>)}
          </select>
          <Button onClick={() => setCreating(true)}><Plus />{BOARD_LIST_TEXT.create}</Button>
        </div>
        {templates ? <TemplateGallery /> : boards.isPending ? (
          <Loader2 className="mx-auto mt-10 size-6 animate-spin text-slate-400" aria-label="Loading" />
        ) : !boards.data?.length ? (
          <div className="mx-auto mt-16 flex max-w-sm flex-col items-center gap-2 text-center">
            <Presentation className="size-8 text-slate-300" />
            <p className="font-semibold text-slate-700">{BOARD_LIST_TEXT.emptyTitle}</p>
            <p className="text-[13px] text-slate-500">{BOARD_LIST_TEXT.emptyText}</p>
            <Button className="mt-2" onClick={() => setCreating(true)}>{BOARD_LIST_TEXT.emptyCreate}</Button>
          </div>
        ) : (
          <ul className="grid grid-cols-[repeat(auto-fill,minmax(230px,1fr))] gap-3">
            {boards.data.map((b) => <BoardCard key={b.id} board={b} />)}
          </ul>
        )}
      </main>
      {creating && <CreateWhiteboardDialog onClose={() => setCreating(false)} />}
    </div>
  );
}

function BoardCard({ board: b }: { board: Canvas }) {
  const { confirm, dialog: confirmDialog } = useConfirm();
  const favorite = useFavoriteCanvas();
  const duplicate = useDuplicateCanvas();
  const update = useUpdateCanvas();
  const remove = useDeleteCanvas();
  const [menu, setMenu] = useState(false);
  const { can } = usePermissions();
  const me = useMe().data;
  const manage = canManageBoard(b, me?.id, can);
  const archived = b.status === 'archived';
  const collaborators = b.collaboratorIds ?? [];
  const act = (fn: () => void) => (e: React.MouseEvent) => { e.stopPropagation(); setMenu(false); fn(); };
  const menuEntries: [string, () => void][] = [
    ['Open', () => open(b.id)],
    ['Duplicate', () => duplicate.mutate(b.id, { onError: (e) => toastError(e) })],
  ];
  // Archiving and deleting a whole board are the owner's (or a whiteboard manager's) to do.
  if (manage) {
    menuEntries.push(
      [archived ? 'Unarchive' : 'Archive', () => update.mutate({ id: b.id, body: { status: archived ? 'active' : 'archived' } }, { onError: (e) => toastError(e) })],
      ['Delete', async () => {
        if (!(await confirm({ message: BOARD_LIST_TEXT.confirmDelete(b.name), confirmLabel: 'Delete' }))) return;
        remove.mutate(b.id, { onSuccess: () => toast.success(BOARD_LIST_TEXT.deleted), onError: (e) => toastError(e) });
      }],
    );
  }
  return (
    <li className="relative">
      {confirmDialog}
      <div role="button" tabIndex={0} onClick={() => open(b.id)} onKeyDown={(e) => { if (e.key === 'Enter') open(b.id); }}
        className="flex w-full cursor-pointer flex-col gap-2 rounded-lg border border-slate-200 bg-white p-3 text-left hover:border-[#1769e8]">
        <span className="relative flex h-24 w-full items-center justify-center rounded-md" style={{ background: b.coverColor ?? '#eef4ff' }}>
          <Presentation className="size-6 text-slate-400" />
          {archived && <span className="absolute left-2 top-2 rounded bg-slate-700 px-1.5 text-[10px] text-white">Archived</span>}
        </span>
        <span className="truncate text-sm font-medium text-slate-800">{b.name}</span>
        <span className="text-xs text-slate-500">{BOARD_LIST_TEXT.objects(b.objectCount)} · {new Date(b.updatedAt).toLocaleDateString()}</span>
        <span className="flex items-center gap-1">
          {collaborators.slice(0, 4).map((id) => <span key={id} title={id} className="flex size-6 items-center justify-center rounded-full bg-slate-200 text-[9px] font-semibold">{id.slice(0, 2).toUpperCase()}</span>)}
          {collaborators.length > 4 && <span className="text-[11px] text-slate-500">+{collaborators.length - 4}</span>}
          <button type="button" title="Favorite" aria-pressed={b.isFavorite} className="ml-auto rounded p-1 hover:bg-slate-100"
            onClick={act(() => favorite.mutate({ id: b.id, favorite: !b.isFavorite }, { onError: (e) => toastError(e) }))}>
            <Star className={`size-4 ${b.isFavorite ? 'fill-amber-400 text-amber-400' : 'text-slate-400'}`} />
          </button>
          <button type="button" title="More" className="rounded p-1 hover:bg-slate-100" onClick={(e) => { e.stopPropagation(); setMenu(!menu); }}><MoreHorizontal className="size-4" /></button>
        </span>
      </div>
      {menu && (
        <div role="menu" className="absolute bottom-10 right-2 z-10 w-40 rounded-md border border-slate-200 bg-white py-1 text-[13px] shadow-lg">
          {menuEntries.map(([label, fn]) => (
            <button key={label} type="button" role="menuitem" className={`block w-full px-3 py-1.5 text-left hover:bg-slate-100 ${label === 'Delete' ? 'text-red-600' : ''}`} onClick={act(fn)}>{label}</button>
          ))}
        </div>
      )}
    </li>
  );
}

const templateRef = (t: CanvasTemplate) => (t.builtin ? t.key : t.id);

function TemplateGallery() {
  const templates = useCanvasTemplates().data ?? [];
  const create = useCreateCanvasFromTemplate();
  const categories = [...new Set(templates.map((t) => t.category))];
  return (
    <div className="flex flex-col gap-5">
      {categories.map((category) => (
        <section key={category}>
          <h3 className="mb-2 text-[13px] font-semibold text-slate-600">{category}</h3>
          <ul className="grid grid-cols-[repeat(auto-fill,minmax(230px,1fr))] gap-3">
            {templates.filter((t) => t.category === category).map((t) => (
              <li key={t.id}>
                <button type="button" disabled={create.isPending} className="flex w-full flex-col gap-1 rounded-lg border border-slate-200 bg-white p-3 text-left hover:border-[#1769e8] disabled:opacity-60"
                  onClick={() => create.mutate({ templateId: templateRef(t), body: { name: t.name } }, { onSuccess: (c) => open(c.id), onError: (e) => toastError(e) })}>
                  <LayoutTemplate className="size-5 text-[#1769e8]" />
                  <span className="text-sm font-medium text-slate-800">{t.name}</span>
                  <span className="line-clamp-2 text-xs text-slate-500">{t.description}</span>
                  {t.builtin && <span className="self-start rounded bg-slate-100 px-1.5 text-[10px] text-slate-600">Built-in</span>}
                </button>
              </li>
            ))}
          </ul>
        </section>
      ))}
    </div>
  );
}

export function CreateWhiteboardDialog({ onClose }: { onClose(): void }) {
  const templates = (useCanvasTemplates().data ?? []).filter((t) => t.key !== 'blank');
  const blank = useCreateCanvas();
  const fromTemplate = useCreateCanvasFromTemplate();
  const [name, setName] = useState('');
  const [template, setTemplate] = useState('blank');
  const [visibility, setVisibility] = useState<CanvasVisibility>('team');
  const busy = blank.isPending || fromTemplate.isPending;
  const create = () => {
    if (busy) return;
    const finalName = name.trim() || BOARD_LIST_TEXT.untitled;
    const done = { onSuccess: (c: Canvas) => { onClose(); open(c.id); }, onError: (e: unknown) => toastError(e) };
    if (template !== 'blank') fromTemplate.mutate({ templateId: template, body: { name: finalName, visibility } }, done);
    else blank.mutate({ name: finalName, visibility }, done);
  };
  return (
    <div className="fixed inset-0 z-[90] flex items-center justify-center bg-slate-900/30" onClick={onClose}>
      <div role="dialog" aria-label="New Whiteboard" className="w-[440px] rounded-lg bg-white p-5 shadow-xl" onClick={(e) => e.stopPropagation()}>
        <h2 className="text-[16px] font-semibold text-slate-800">New Whiteboard</h2>
        <p className="mb-4 text-[13px] text-slate-500">Think together. Build visually.</p>
        <label className="mb-3 block text-[12px] text-slate-600">Name
          <input autoFocus placeholder="e.g. Product Launch Plan" value={name} onChange={(e) => setName(e.target.value)} onKeyDown={(e) => { if (e.key === 'Enter') create(); }}
            className="mt-1 block w-full rounded border border-slate-300 px-2 py-1.5 text-[13px]" />
        </label>
        <label className="mb-3 block text-[12px] text-slate-600">Template
          <select value={template} onChange={(e) => setTemplate(e.target.value)} className="mt-1 block w-full rounded border border-slate-300 px-2 py-1.5 text-[13px]">
            <option value="blank">Blank Whiteboard</option>
            {templates.map((t) => <option key={t.id} value={templateRef(t)}>{t.name}</option>)}
          </select>
        </label>
        <label className="mb-4 block text-[12px] text-slate-600">Visibility
          <select value={visibility} onChange={(e) => setVisibility(e.target.value as CanvasVisibility)} className="mt-1 block w-full rounded border border-slate-300 px-2 py-1.5 text-[13px]">
            <option value="private">Private — only me & invited people</option>
            <option value="team">Team — organisation members</option>
            <option value="organisation">Organisation — everyone</option>
          </select>
        </label>
        <div className="flex justify-end gap-2">
          <Button variant="secondary" onClick={onClose}>Cancel</Button>
          <Button disabled={busy} onClick={create}>{busy && <Loader2 className="animate-spin" />}Create</Button>
        </div>
      </div>
    </div>
  );
}
