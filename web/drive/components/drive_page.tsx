import { useCallback, useEffect, useMemo, useRef, useState, type DragEvent, type MouseEvent as ReactMouseEvent } from 'react';
import { useQueryClient } from '@tanstack/react-query';
import {
  ChevronDown, ChevronRight, Clock, FileText, Filter, Folder, FolderUp, HardDrive, LayoutGrid, List, Menu, MoreVertical, Plus, Search, Share2,
  Star, Trash2, Upload, Users, X,
} from 'lucide-react';
import { Badge, Button, EmptyState, ErrorState, Skeleton, toast, toastError } from '@zentrova-one/ui';
import { humanizeError, type User } from '../../app/api';
import { downloadFileToDisk, getFile, uploadFile } from '../../app/files';
import { readStoredValue, writeStoredValue } from '../../app/platform';
import { fileKeys, useActiveOrganisation, useActiveOrganisationKey, useMe, useUsers } from '../../app/query';
import { useMembers } from '../../app/members';
import * as api from '../api';
import { driveKeys } from '../keys';
import { activeFilterCount, filterAndSortFiles, KIND_SEARCH, NO_FILTERS, sortFolders, type DriveFilters, type SortKey } from '../lib/filters';
import { driveFileKind, folderScheme, initials, KIND_LABEL, ownerLabel as ownerLabelOf, personName, roleText, saveName, shortDate, sizeText, type ColorScheme, type DriveFileKind } from '../lib/format';
import { menuPosition, MENU_WIDTH } from '../lib/menu_position';
import { newFileName, templateFileName } from '../lib/templates';
import { UploadQueue, uploadFolderTree } from '../lib/upload_queue';
import { effectiveVisibility, stricterVisibility, VISIBILITY_TEXT } from '../lib/visibility';
import { useDrives, useDriveListing, useStoragePolicy, useStorageUsage, type DriveSectionKind } from '../queries';
import type { Drive, DriveFile, DriveFolder, DrivePlace, FolderVisibility, NodeType } from '../types';
import { MoveDialog, NameDialog, NewDriveDialog, StorageDialog, TemplateDialog, UsageBar, usagePercentText, type MoveDestination } from './drive_dialogs';
import { FileDetailsPanel } from './file_details_panel';
import { NodePermissionsDialog, type MemberChoice } from './node_permissions_dialog';
import { UploadTray } from './upload_tray';

export const WELCOME_KEY = 'zentrova-drive-welcome-dismissed';

type Section = { kind: Exclude<DriveSectionKind, 'drive'> } | { kind: 'drive'; drive: Drive };
interface PathEntry { id: string; name: string; visibility?: FolderVisibility }
type AnyNode = { type: 'file'; item: DriveFile } | { type: 'folder'; item: DriveFolder };
type DialogState =
  | { kind: 'folder' } | { kind: 'drive' } | { kind: 'file' } | { kind: 'template' } | { kind: 'storage' }
  | { kind: 'rename'; node: AnyNode } | { kind: 'move'; node: AnyNode } | null;

const SECTION_TEXT: Record<Exclude<DriveSectionKind, 'drive'>, { title: string; subtitle: string }> = {
  personal: { title: 'My Drive', subtitle: 'Your files, folders and shared workspace.' },
  sharedWithMe: { title: 'Shared with me', subtitle: 'Files and folders others shared with you.' },
  recent: { title: 'Recent', subtitle: 'Files you opened or edited recently.' },
  starred: { title: 'Starred', subtitle: 'Items you marked with a star.' },
  trash: { title: 'Trash', subtitle: 'Deleted items can be restored.' },
};

const sectionTitle = (s: Section) => (s.kind === 'drive' ? s.drive.name : SECTION_TEXT[s.kind].title);
const sectionSubtitle = (s: Section) => (s.kind === 'drive' ? s.drive.description || 'Team shared drive.' : SECTION_TEXT[s.kind].subtitle);
const nodeName = (n: AnyNode) => (n.type === 'file' ? n.item.originalName : n.item.name);
const keyOf = (type: NodeType, id: string) => `${type}:${id}`;

const SCHEME_CLASS: Record<ColorScheme, string> = {
  violet: 'text-violet-500 bg-violet-500/10', sky: 'text-sky-500 bg-sky-500/10', amber: 'text-amber-500 bg-amber-500/10',
  emerald: 'text-emerald-500 bg-emerald-500/10', pink: 'text-pink-500 bg-pink-500/10', cyan: 'text-cyan-500 bg-cyan-500/10',
};

const KIND_FILTERS: Array<[DriveFileKind | 'all', string]> = [
  ['all', 'All types'], ['pdf', 'PDF'], ['word', 'Word'], ['excel', 'Excel'], ['ppt', 'PowerPoint'], ['image', 'Images'], ['video', 'Videos'],
  ['audio', 'Audio'], ['archive', 'Archives'], ['text', 'Text'], ['other', 'Other'],
];
const SORTS: Array<[SortKey, string]> = [['name', 'Name'], ['modified', 'Last modified'], ['created', 'Date created'], ['size', 'File size'], ['type', 'Type'], ['owner', 'Owner']];

function VisibilityBadge({ visibility }: { visibility: FolderVisibility | null }) {
  if (!visibility || visibility === 'shared') return null;
  const text = VISIBILITY_TEXT[visibility];
  return <Badge variant={visibility === 'private' ? 'error' : 'warning'} title={text.tooltip}>{text.badge}</Badge>;
}

/** The drive page (view `files`): sections, folders and files, sharing, uploads and the details panel. */
export function DrivePage() {
  const client = useQueryClient();
  const org = useActiveOrganisationKey();
  const organisationId = useActiveOrganisation().id;
  const me = useMe().data;
  const meId = me?.id;

  const [section, setSection] = useState<Section>({ kind: 'personal' });
  const [path, setPath] = useState<PathEntry[]>([]);
  const [layout, setLayout] = useState<'grid' | 'list'>('grid');
  const [sort, setSort] = useState<SortKey>('name');
  const [filters, setFilters] = useState<DriveFilters>(NO_FILTERS);
  const [filtersOpen, setFiltersOpen] = useState(false);
  const [searchText, setSearchText] = useState('');
  const [results, setResults] = useState<DriveFile[] | null>(null);
  const [selection, setSelection] = useState<Set<string>>(new Set());
  const [details, setDetails] = useState<DriveFile | null>(null);
  const [menu, setMenu] = useState<{ node: AnyNode; left: number; top: number } | null>(null);
  const [dialog, setDialog] = useState<DialogState>(null);
  const [sharing, setSharing] = useState<AnyNode | null>(null);
  const [visibilityOverrides, setVisibilityOverrides] = useState<Record<string, FolderVisibility>>({});
  const [drivesOpen, setDrivesOpen] = useState(true);
  const [sidebarOpen, setSidebarOpen] = useState(false);
  const [welcomeHidden, setWelcomeHidden] = useState(() => readStoredValue(WELCOME_KEY) === '1');
  const [dragging, setDragging] = useState(false);
  const [newMenuOpen, setNewMenuOpen] = useState(false);
  const filePicker = useRef<HTMLInputElement>(null);
  const folderPicker = useRef<HTMLInputElement>(null);

  const openFolder = path.length ? path[path.length - 1]! : null;
  const openDriveId = section.kind === 'drive' ? section.drive.id : null;
  const place: DrivePlace = { folderId: openFolder?.id ?? null, driveId: openDriveId };
  const canUpload = section.kind === 'personal' || section.kind === 'drive';
  const listingKind: DriveSectionKind = section.kind;

  const drives = useDrives();
  const usage = useStorageUsage();
  const policy = useStoragePolicy();
  const listing = useDriveListing(listingKind, openFolder?.id ?? null, openDriveId);
  const sharedDrives = useMemo(() => drives.data?.shared ?? [], [drives.data]);
  const driveName = useCallback((id: string) => sharedDrives.find((d) => d.id === id)?.name, [sharedDrives]);

  const refresh = useCallback(() => {
    void client.invalidateQueries({ queryKey: driveKeys.org(org) });
    void client.invalidateQueries({ queryKey: fileKeys.usage(org) });
    void client.invalidateQueries({ queryKey: fileKeys.all(org) });
  }, [client, org]);

  // The upload queue lives with the page; its size limit and refresh are read when used.
  const latest = useRef({ limit: undefined as number | undefined, refresh });
  latest.current = { limit: policy.data?.maxFileSizeBytes, refresh };
  const queue = useMemo(() => new UploadQueue({
    upload: (file, to, onProgress, signal) => uploadFile(file, undefined, { folderId: to.folderId ?? undefined, driveId: to.driveId ?? undefined }, onProgress, signal),
    maxFileSize: () => latest.current.limit,
    tooLarge: (message) => toastError(new Error(message)),
    errorText: (error) => humanizeError(error),
    refresh: () => latest.current.refresh(),
  }), []);
  useEffect(() => () => queue.dispose(), [queue]);

  // Names of people: the organisation's members and the uploaders seen so far.
  const membersQuery = useMembers(organisationId);
  const uploadersSeen = useRef(new Set<string>());
  for (const f of [...(listing.data?.files ?? []), ...(results ?? [])]) if (f.uploaderId) uploadersSeen.current.add(f.uploaderId);
  const memberIds = (membersQuery.data ?? []).filter((m) => !m.isGuest && m.role?.roleCategory !== 'guest').map((m) => m.userId);
  const userIds = [...new Set([...memberIds, ...uploadersSeen.current])].sort();
  const usersQuery = useUsers(userIds);
  const users = useMemo(() => new Map<string, User>((usersQuery.data ?? []).map((u) => [u.id, u])), [usersQuery.data]);
  const members: MemberChoice[] = useMemo(() => memberIds.map((id) => ({ userId: id, name: personName(users.get(id), id) })), [memberIds.join(','), users]); // eslint-disable-line react-hooks/exhaustive-deps
  const ownerOf = useCallback((f: DriveFile) => ownerLabelOf(f, meId, users), [meId, users]);

  // Search: 300 ms after the last change of the text, the type or the modified filter.
  const query = searchText.trim();
  useEffect(() => {
    if (!query) {
      setResults(null);
      return;
    }
    const timer = setTimeout(() => {
      const mimeType = filters.kind === 'all' || filters.kind === 'other' ? undefined : KIND_SEARCH[filters.kind];
      const from = filters.days > 0 ? new Date(Date.now() - filters.days * 86_400_000).toISOString() : undefined;
      api.searchDrive({ q: query, take: 100, mimeType, from }).then(setResults, (error) => toastError(error));
    }, 300);
    return () => clearTimeout(timer);
  }, [query, filters.kind, filters.days]);

  const overrideVisibility = <T extends { id: string; visibility?: FolderVisibility }>(f: T): T =>
    visibilityOverrides[f.id] ? { ...f, visibility: visibilityOverrides[f.id] } : f;
  const openVisibility = effectiveVisibility(path.map(overrideVisibility));
  const folders = results ? [] : sortFolders((listing.data?.folders ?? []).map(overrideVisibility));
  const files = useMemo(
    () => filterAndSortFiles(results ?? listing.data?.files ?? [], filters, sort, meId, ownerOf, Date.now()),
    [results, listing.data, filters, sort, meId, ownerOf],
  );
  const sources = [...new Set((results ?? listing.data?.files ?? []).map((f) => f.resourceType).filter((x): x is string => Boolean(x)))].sort();

  const chooseSection = (next: Section) => {
    setSection(next);
    setPath([]);
    setSelection(new Set());
    setSearchText('');
    setResults(null);
    setDetails(null);
    setSidebarOpen(false);
  };

  const openFolderCard = (folder: DriveFolder) => {
    setPath((p) => [...p, { id: folder.id, name: folder.name, visibility: folder.visibility }]);
    setSelection(new Set());
    setMenu(null);
  };

  const openDetails = (file: DriveFile) => {
    getFile(file.id).then((record) => setDetails(record as DriveFile), (error) => toastError(error));
  };

  const toggleSelected = (key: string) => setSelection((s) => {
    const next = new Set(s);
    if (next.has(key)) next.delete(key);
    else next.add(key);
    return next;
  });

  // A dialog whose change the server took: it closes, says so and the listing is read again.
  const settled = (message: string) => {
    setDialog(null);
    toast.success(message);
    refresh();
  };

  const attempt = async (work: () => Promise<unknown>, message?: string) => {
    try {
      await work();
      if (message) toast.success(message);
      refresh();
    } catch (error) {
      toastError(error);
    }
  };

  const download = (f: DriveFile) => downloadFileToDisk(f.id, saveName(f.originalName));

  const menuEntries = (node: AnyNode): Array<[string, () => void]> => {
    const close = (fn: () => void) => () => {
      setMenu(null);
      fn();
    };
    const id = node.item.id;
    if (section.kind === 'trash') {
      return [
        ['Restore', close(() => void attempt(() => api.restoreNode(node.type, id)))],
        ['Delete forever', close(() => void attempt(async () => {
          await api.purgeNode(node.type, id);
          setSelection((s) => { const n = new Set(s); n.delete(keyOf(node.type, id)); return n; });
        }))],
      ];
    }
    const star: [string, () => void] = section.kind === 'starred'
      ? ['Remove star', close(() => void attempt(() => api.unstarNode(node.type, id)))]
      : ['Add to starred', close(() => void attempt(() => api.starNode(node.type, id)))];
    const common: Array<[string, () => void]> = [
      ['Rename', close(() => setDialog({ kind: 'rename', node }))],
      ['Move to…', close(() => setDialog({ kind: 'move', node }))],
    ];
    const tail: Array<[string, () => void]> = [
      star,
      ['Share', close(() => setSharing(node))],
      ['Move to trash', close(() => void attempt(async () => {
        await api.trashNode(node.type, id);
        setSelection((s) => { const n = new Set(s); n.delete(keyOf(node.type, id)); return n; });
      }))],
    ];
    if (node.type === 'folder') return [...common, ['Copy', close(() => void attempt(() => api.copyNode('folder', id), 'Copy created'))], ...tail];
    return [
      ['Details', close(() => openDetails(node.item))],
      ['Preview', close(() => openDetails(node.item))],
      ['Download', close(() => void download(node.item))],
      ...common,
      ['Make a copy', close(() => void attempt(() => api.copyNode('file', id), 'Copy created'))],
      ...tail,
    ];
  };

  const openMenuAt = (node: AnyNode, x: number, y: number) => {
    if (menu && menu.node.item.id === node.item.id && menu.node.type === node.type) {
      setMenu(null);
      return;
    }
    const pos = menuPosition(x, y, menuEntries(node).length, { width: window.innerWidth, height: window.innerHeight });
    setMenu({ node, ...pos });
  };

  const onCardClick = (event: ReactMouseEvent, node: AnyNode) => {
    if (event.ctrlKey || event.metaKey) {
      toggleSelected(keyOf(node.type, node.item.id));
      return;
    }
    if (node.type === 'folder') openFolderCard(node.item);
    else openDetails(node.item);
  };

  const onCardKey = (event: React.KeyboardEvent, node: AnyNode) => {
    if (event.target !== event.currentTarget) return;
    if (event.key === 'Enter') {
      if (node.type === 'folder') openFolderCard(node.item);
      else openDetails(node.item);
    } else if (event.key === ' ') {
      event.preventDefault();
      toggleSelected(keyOf(node.type, node.item.id));
    }
  };

  const selectedFiles = files.filter((f) => selection.has(keyOf('file', f.id)));
  const selectedNodes: AnyNode[] = [
    ...folders.filter((f) => selection.has(keyOf('folder', f.id))).map((item) => ({ type: 'folder' as const, item })),
    ...selectedFiles.map((item) => ({ type: 'file' as const, item })),
  ];

  const bulk = async (work: (n: AnyNode) => Promise<unknown>) => {
    for (const node of selectedNodes) {
      try {
        await work(node);
      } catch (error) {
        toastError(error);
      }
    }
    setSelection(new Set());
    refresh();
  };

  const emptyTrash = async () => {
    const all = listing.data;
    if (!all) return;
    for (const f of all.files) await api.purgeNode('file', f.id).catch(() => undefined);
    for (const f of all.folders) await api.purgeNode('folder', f.id).catch(() => undefined);
    refresh();
  };

  const onDrop = (event: DragEvent) => {
    event.preventDefault();
    setDragging(false);
    if (!canUpload) return;
    queue.enqueue(Array.from(event.dataTransfer.files), place);
  };

  const moveDestinations = (): MoveDestination[] => {
    const rootDrive = section.kind === 'drive' ? section.drive.id : null;
    return [
      { key: 'root', label: `${sectionTitle(section)} (root)`, folderId: null, driveId: rootDrive },
      ...(listing.data?.folders ?? []).map((f) => ({ key: f.id, label: f.name, folderId: f.id, driveId: f.driveId ?? rootDrive })),
    ];
  };

  const placeName = openFolder ? `“${openFolder.name}”` : sectionTitle(section);
  const filterCount = activeFilterCount(filters);
  const showWelcome = section.kind === 'personal' && !openFolder && !welcomeHidden;
  const nothing = folders.length === 0 && files.length === 0;

  const empty = (() => {
    const later = 'Upload files or create a folder to get started.';
    if (results || filterCount) return { title: 'No results', description: 'Try a different search term or clear the filters.' };
    if (section.kind === 'trash') return { title: 'Trash is empty', description: 'Items you delete will appear here.' };
    if (section.kind === 'starred') return { title: 'No starred items', description: later };
    if (section.kind === 'recent') return { title: 'Nothing recent yet', description: later };
    if (section.kind === 'sharedWithMe') return { title: 'Nothing shared with you yet', description: later };
    return { title: 'This folder is empty', description: later, upload: true };
  })();

  const sidebarButton = (active: boolean, label: string, Icon: typeof Folder, onClick: () => void, extra?: React.ReactNode) => (
    <button type="button" onClick={onClick} aria-current={active ? 'page' : undefined}
      className={`flex w-full items-center gap-2 rounded px-2 py-1.5 text-left text-sm ${active ? 'bg-primary/15 font-medium text-primary' : 'hover:bg-border/50'}`}>
      <Icon aria-hidden className="size-4 shrink-0" /><span className="flex-1 truncate">{label}</span>{extra}
    </button>
  );

  const sidebar = (
    <nav aria-label="Drive sections" className="flex h-full w-52 shrink-0 flex-col gap-1 overflow-y-auto border-r border-border bg-surface p-3">
      <div className="mb-2">
        <div className="font-semibold">Drive</div>
        <div className="text-xs text-text-muted">Your team's secure file workspace</div>
      </div>
      {sidebarButton(section.kind === 'personal', 'My Drive', HardDrive, () => chooseSection({ kind: 'personal' }))}
      <button type="button" onClick={() => setDrivesOpen((o) => !o)} className="mt-2 flex items-center gap-1 px-2 text-xs font-semibold text-text-muted uppercase">
        {drivesOpen ? <ChevronDown className="size-3" /> : <ChevronRight className="size-3" />} Shared drives <span className="ml-auto">{sharedDrives.length}</span>
      </button>
      {drivesOpen && sharedDrives.map((d) => (
        <div key={d.id}>{sidebarButton(section.kind === 'drive' && section.drive.id === d.id, d.name, Users, () => chooseSection({ kind: 'drive', drive: d }),
          d.role !== 'owner' ? <Badge variant="secondary">{roleText(d.role)}</Badge> : undefined)}</div>
      ))}
      {drivesOpen && <Button size="sm" variant="ghost" className="justify-start" onClick={() => setDialog({ kind: 'drive' })}><Plus /> New shared drive</Button>}
      <div className="mt-2" />
      {sidebarButton(section.kind === 'sharedWithMe', 'Shared with me', Share2, () => chooseSection({ kind: 'sharedWithMe' }))}
      {sidebarButton(section.kind === 'recent', 'Recent', Clock, () => chooseSection({ kind: 'recent' }))}
      {sidebarButton(section.kind === 'starred', 'Starred', Star, () => chooseSection({ kind: 'starred' }))}
      {sidebarButton(section.kind === 'trash', 'Trash', Trash2, () => chooseSection({ kind: 'trash' }))}
      {usage.data?.user && (
        <div className="mt-auto grid gap-1 rounded border border-border p-2 text-xs">
          <div className="font-medium">Storage used</div>
          <div>{`${sizeText(usage.data.user.usedBytes)} of ${sizeText(usage.data.user.limitBytes)}`}</div>
          <UsageBar used={usage.data.user.usedBytes} limit={usage.data.user.limitBytes} />
          <div className="text-text-muted">{usagePercentText(usage.data.user.usedBytes, usage.data.user.limitBytes)}</div>
          <Button size="sm" variant="ghost" onClick={() => setDialog({ kind: 'storage' })}><HardDrive /> Storage details</Button>
        </div>
      )}
    </nav>
  );

  const fileBadge = <VisibilityBadge visibility={openVisibility} />;

  return (
    <div className="relative flex h-full min-h-0 w-full" onDragOver={(e) => { if (canUpload && e.dataTransfer.types.includes('Files')) { e.preventDefault(); setDragging(true); } }}
      onDragLeave={(e) => { if (e.currentTarget === e.target) setDragging(false); }} onDrop={onDrop} onClick={() => menu && setMenu(null)}>
      <div className="hidden md:flex">{sidebar}</div>
      {sidebarOpen && (
        <div className="fixed inset-0 z-40 flex md:hidden">
          {sidebar}
          <button type="button" aria-label="Close sidebar" className="flex-1 bg-black/40" onClick={() => setSidebarOpen(false)} />
        </div>
      )}

      <main className="flex min-w-0 flex-1 flex-col overflow-y-auto">
        <div className="flex flex-wrap items-center gap-2 px-4 pt-3 text-sm text-text-muted">
          <Button size="sm" variant="ghost" className="md:hidden" onClick={() => setSidebarOpen(true)}><Menu /> Drive</Button>
          {path.length > 0 && (
            <nav aria-label="Breadcrumb" className="flex flex-wrap items-center gap-1">
              <span>Drive</span><ChevronRight className="size-3" />
              <button type="button" className="hover:underline" onClick={() => { setPath([]); setSelection(new Set()); }}>{sectionTitle(section)}</button>
              {path.map((p, i) => (
                <span key={p.id} className="flex items-center gap-1">
                  <ChevronRight className="size-3" />
                  {i === path.length - 1 ? <span className="font-medium text-text">{p.name}</span>
                    : <button type="button" className="hover:underline" onClick={() => { setPath(path.slice(0, i + 1)); setSelection(new Set()); }}>{p.name}</button>}
                </span>
              ))}
            </nav>
          )}
        </div>
        <header className="flex flex-wrap items-end gap-3 px-4 pt-2 pb-3">
          <div className="min-w-56 flex-1">
            <h1 className="text-xl font-semibold">{openFolder ? openFolder.name : sectionTitle(section)}</h1>
            <p className="text-sm text-text-secondary">{sectionSubtitle(section)}</p>
          </div>
          <div className="relative">
            <Button disabled={section.kind === 'trash'} onClick={(e) => { e.stopPropagation(); setNewMenuOpen((o) => !o); }}><Plus /> New <ChevronDown /></Button>
            {newMenuOpen && (
              <div role="menu" className="absolute right-0 z-30 mt-1 w-64 rounded-md border border-border bg-surface-elevated p-1 shadow-lg" onMouseLeave={() => setNewMenuOpen(false)}>
                {([['New folder', 'Organize your files', 'folder'], ['New file', 'Blank text document', 'file'], ['Create from template', 'Meeting notes, briefs & more', 'template']] as const).map(([label, hint, kind]) => (
                  <button key={kind} type="button" role="menuitem" className="block w-full rounded px-3 py-2 text-left hover:bg-border/50"
                    onClick={() => { setNewMenuOpen(false); setDialog({ kind }); }}>
                    <div className="text-sm font-medium">{label}</div><div className="text-xs text-text-muted">{hint}</div>
                  </button>
                ))}
              </div>
            )}
          </div>
          <Button variant="secondary" disabled={!canUpload} onClick={() => filePicker.current?.click()}><Upload /> Upload</Button>
          <Button variant="secondary" disabled={!canUpload} title="Upload a folder" onClick={() => folderPicker.current?.click()}><FolderUp /> Folder</Button>
          <input ref={filePicker} type="file" multiple hidden data-testid="drive-file-input" onChange={(e) => {
            if (canUpload) queue.enqueue(Array.from(e.target.files ?? []), place);
            e.target.value = '';
          }} />
          <input ref={folderPicker} type="file" multiple hidden data-testid="drive-folder-input" {...{ webkitdirectory: '' }} onChange={(e) => {
            const picked = Array.from(e.target.files ?? []);
            e.target.value = '';
            if (canUpload) void uploadFolderTree(picked, place, api.createDriveFolder, (f, to) => queue.enqueue(f, to), (error) => toastError(error));
          }} />
        </header>

        <div className="flex flex-wrap items-center gap-2 px-4 pb-3">
          <div className="relative min-w-56 flex-1">
            <Search aria-hidden className="absolute top-2.5 left-2 size-4 text-text-muted" />
            <input aria-label="Search files and folders" placeholder="Search files and folders" value={searchText} onChange={(e) => setSearchText(e.target.value)}
              className="w-full rounded border border-border bg-surface py-2 pr-8 pl-8 text-sm" />
            {searchText && <button type="button" aria-label="Clear search" className="absolute top-2.5 right-2" onClick={() => setSearchText('')}><X className="size-4" /></button>}
          </div>
          <div className="relative">
            <Button variant="secondary" onClick={(e) => { e.stopPropagation(); setFiltersOpen((o) => !o); }}><Filter /> Filters{filterCount ? ` (${filterCount})` : ''}</Button>
            {filtersOpen && (
              <div className="absolute right-0 z-30 mt-1 grid w-64 gap-2 rounded-md border border-border bg-surface-elevated p-3 text-sm shadow-lg" onClick={(e) => e.stopPropagation()}>
                <label className="grid gap-1">File type<select className="rounded border border-border bg-surface px-2 py-1" value={filters.kind} onChange={(e) => setFilters({ ...filters, kind: e.target.value as DriveFilters['kind'] })}>
                  {KIND_FILTERS.map(([v, l]) => <option key={v} value={v}>{l}</option>)}</select></label>
                <label className="grid gap-1">Modified<select className="rounded border border-border bg-surface px-2 py-1" value={filters.days} onChange={(e) => setFilters({ ...filters, days: Number(e.target.value) as DriveFilters['days'] })}>
                  {([[0, 'Any time'], [7, 'Last 7 days'], [30, 'Last 30 days'], [90, 'Last 90 days']] as const).map(([v, l]) => <option key={v} value={v}>{l}</option>)}</select></label>
                <label className="grid gap-1">Owner<select className="rounded border border-border bg-surface px-2 py-1" value={filters.owner ?? ''} onChange={(e) => setFilters({ ...filters, owner: e.target.value || null })}>
                  <option value="">Anyone</option>{[...uploadersSeen.current].map((id) => <option key={id} value={id}>{ownerOf({ id, originalName: '', mimeType: '', size: 0, uploaderId: id })}</option>)}</select></label>
                <label className="grid gap-1">Sharing<select className="rounded border border-border bg-surface px-2 py-1" value={filters.sharing} onChange={(e) => setFilters({ ...filters, sharing: e.target.value as DriveFilters['sharing'] })}>
                  <option value="all">All files</option><option value="mine">Uploaded by me</option><option value="shared">Shared with me</option></select></label>
                {sources.length > 0 && (
                  <label className="grid gap-1">Source<select className="rounded border border-border bg-surface px-2 py-1" value={filters.source ?? ''} onChange={(e) => setFilters({ ...filters, source: e.target.value || null })}>
                    <option value="">Any source</option>{sources.map((s) => <option key={s} value={s}>{s.replace(/_/g, ' ')}</option>)}</select></label>
                )}
                {filterCount > 0 && <Button size="sm" variant="ghost" onClick={() => setFilters(NO_FILTERS)}>Clear filters</Button>}
              </div>
            )}
          </div>
          <select aria-label="Sort by" className="h-9 rounded border border-border bg-surface px-2 text-sm" value={sort} onChange={(e) => setSort(e.target.value as SortKey)}>
            {SORTS.map(([v, l]) => <option key={v} value={v}>{l}</option>)}
          </select>
          <Button size="icon" variant={layout === 'grid' ? 'secondary' : 'ghost'} aria-label="Grid view" title="Grid view" onClick={() => setLayout('grid')}><LayoutGrid /></Button>
          <Button size="icon" variant={layout === 'list' ? 'secondary' : 'ghost'} aria-label="List view" title="List view" onClick={() => setLayout('list')}><List /></Button>
        </div>

        <UploadTray queue={queue} />

        {selection.size > 0 && (
          <div className="mx-4 mb-2 flex items-center gap-2 rounded bg-primary/10 px-3 py-1.5 text-sm">
            <span className="font-medium">{`${selection.size} selected`}</span>
            {selectedFiles.length > 0 && <Button size="sm" variant="ghost" onClick={() => void (async () => {
              for (const f of selectedFiles) {
                try {
                  await download(f);
                } catch (error) {
                  toastError(new Error(`${f.originalName}: ${humanizeError(error)}`));
                }
              }
            })()}>Download</Button>}
            <Button size="sm" variant="ghost" onClick={() => void bulk((n) => api.starNode(n.type, n.item.id))}><Star /> Star</Button>
            {section.kind === 'trash'
              ? <Button size="sm" variant="ghost" onClick={() => void bulk((n) => api.purgeNode(n.type, n.item.id))}><Trash2 /> Delete forever</Button>
              : <Button size="sm" variant="ghost" onClick={() => void bulk((n) => api.trashNode(n.type, n.item.id))}><Trash2 /> Trash</Button>}
            <Button size="icon" variant="ghost" aria-label="Clear selection" className="ml-auto" onClick={() => setSelection(new Set())}><X /></Button>
          </div>
        )}

        {drives.isError && <div className="mx-4 mb-2"><ErrorState message={humanizeError(drives.error)} onRetry={() => void drives.refetch()} /></div>}

        {showWelcome && (
          <div className="relative mx-4 mb-3 rounded-lg border border-border bg-gradient-to-r from-primary/10 to-transparent p-4">
            <button type="button" aria-label="Dismiss" className="absolute top-2 right-2" onClick={() => { writeStoredValue(WELCOME_KEY, '1'); setWelcomeHidden(true); }}><X className="size-4" /></button>
            <h2 className="font-semibold">Store, share and collaborate with your team</h2>
            <p className="text-sm text-text-secondary">Keep your files organized, secure and accessible across your team.</p>
            <ul className="mt-2 flex flex-wrap gap-4 text-xs text-text-secondary">
              <li>✓ Team file storage</li><li>✓ Secure sharing and permissions</li><li>✓ Version history</li><li>✓ Access anywhere</li>
            </ul>
          </div>
        )}

        {section.kind === 'trash' && listing.data && listing.data.files.length + listing.data.folders.length > 0 && (() => {
          const count = listing.data.files.length + listing.data.folders.length;
          return (
            <div className="mx-4 mb-3 flex items-center gap-2 rounded border border-border px-3 py-2 text-sm">
              <span>{`${count} item${count === 1 ? '' : 's'} in trash`}</span>
              <Button size="sm" variant="destructive" className="ml-auto" onClick={() => void emptyTrash()}>Empty trash</Button>
            </div>
          );
        })()}

        <div className="px-4 pb-6">
          {listing.isPending && <div className="grid grid-cols-2 gap-3 md:grid-cols-4">{[0, 1, 2, 3].map((i) => <Skeleton key={i} className="h-24" />)}</div>}
          {listing.isError && <ErrorState message={humanizeError(listing.error)} onRetry={() => void listing.refetch()} />}
          {listing.data && nothing && (
            <EmptyState icon={Folder} title={empty.title} description={empty.description}
              action={empty.upload && canUpload ? <Button onClick={() => filePicker.current?.click()}><Upload /> Upload files</Button> : undefined} />
          )}
          {listing.data && folders.length > 0 && (
            <section aria-label="Folders" className="mb-5">
              <h2 className="mb-2 text-sm font-medium text-text-secondary">{`Folders (${folders.length})`}</h2>
              <div className="grid grid-cols-[repeat(auto-fill,minmax(200px,1fr))] gap-3">
                {folders.map((f) => {
                  const node: AnyNode = { type: 'folder', item: f };
                  const selected = selection.has(keyOf('folder', f.id));
                  return (
                    <div key={f.id} role="button" tabIndex={0} data-node={keyOf('folder', f.id)} onClick={(e) => onCardClick(e, node)} onKeyDown={(e) => onCardKey(e, node)}
                      onContextMenu={(e) => { e.preventDefault(); e.stopPropagation(); openMenuAt(node, e.clientX, e.clientY); }}
                      className={`group flex items-center gap-3 rounded-lg border p-3 text-left hover:bg-border/30 ${selected ? 'border-primary bg-primary/10' : 'border-border'}`}>
                      <span className={`rounded p-2 ${SCHEME_CLASS[folderScheme(f, driveName)]}`}><Folder aria-hidden className="size-5" /></span>
                      <span className="min-w-0 flex-1">
                        <span className="block truncate text-sm font-medium">{f.name}</span>
                        <span className="flex items-center gap-1 text-xs text-text-muted">{shortDate(f.updatedAt)} <VisibilityBadge visibility={stricterVisibility(openVisibility, f.visibility)} /></span>
                      </span>
                      <button type="button" aria-label="More" className="rounded p-1 opacity-60 hover:bg-border/60 group-hover:opacity-100"
                        onClick={(e) => { e.stopPropagation(); const r = e.currentTarget.getBoundingClientRect(); openMenuAt(node, r.left, r.bottom); }}><MoreVertical className="size-4" /></button>
                    </div>
                  );
                })}
              </div>
            </section>
          )}
          {listing.data && files.length > 0 && (
            <section aria-label="Files">
              <h2 className="mb-2 text-sm font-medium text-text-secondary">{`Files (${files.length})`}</h2>
              {layout === 'grid' ? (
                <div className="grid grid-cols-[repeat(auto-fill,minmax(200px,1fr))] gap-3">
                  {files.map((f) => {
                    const node: AnyNode = { type: 'file', item: f };
                    const kind = driveFileKind(f);
                    const selected = selection.has(keyOf('file', f.id));
                    return (
                      <div key={f.id} role="button" tabIndex={0} data-node={keyOf('file', f.id)} onClick={(e) => onCardClick(e, node)} onKeyDown={(e) => onCardKey(e, node)}
                        onContextMenu={(e) => { e.preventDefault(); e.stopPropagation(); openMenuAt(node, e.clientX, e.clientY); }}
                        className={`group flex flex-col gap-2 rounded-lg border p-3 text-left hover:bg-border/30 ${selected ? 'border-primary bg-primary/10' : 'border-border'}`}>
                        <div className="flex h-16 items-center justify-center rounded bg-surface-elevated"><FileText aria-hidden className="size-8 text-primary/70" /></div>
                        <div className="flex items-center gap-1">
                          <span className="min-w-0 flex-1 truncate text-sm font-medium" title={f.originalName}>{f.originalName}</span>
                          <button type="button" aria-label="More" className="rounded p-1 opacity-60 hover:bg-border/60 group-hover:opacity-100"
                            onClick={(e) => { e.stopPropagation(); const r = e.currentTarget.getBoundingClientRect(); openMenuAt(node, r.left, r.bottom); }}><MoreVertical className="size-4" /></button>
                        </div>
                        <div className="flex items-center gap-1 text-xs text-text-muted">{`${KIND_LABEL[kind]} · ${sizeText(f.size)}`} {fileBadge}</div>
                      </div>
                    );
                  })}
                </div>
              ) : (
                <table className="w-full text-sm">
                  <thead className="text-left text-xs text-text-muted">
                    <tr>
                      <th className="w-8"><input type="checkbox" aria-label="Select all" checked={files.length > 0 && files.every((f) => selection.has(keyOf('file', f.id)))}
                        onChange={(e) => setSelection(e.target.checked ? new Set(files.map((f) => keyOf('file', f.id))) : new Set())} /></th>
                      <th>Name</th><th>Owner</th><th>Modified</th><th>Size</th><th className="w-8" />
                    </tr>
                  </thead>
                  <tbody>
                    {files.map((f) => {
                      const node: AnyNode = { type: 'file', item: f };
                      const owner = ownerOf(f);
                      return (
                        <tr key={f.id} data-node={keyOf('file', f.id)} className="cursor-pointer border-t border-border hover:bg-border/30" onClick={(e) => onCardClick(e, node)}
                          onContextMenu={(e) => { e.preventDefault(); e.stopPropagation(); openMenuAt(node, e.clientX, e.clientY); }}>
                          <td onClick={(e) => e.stopPropagation()}><input type="checkbox" aria-label={`Select ${f.originalName}`} checked={selection.has(keyOf('file', f.id))} onChange={() => toggleSelected(keyOf('file', f.id))} /></td>
                          <td className="py-2"><span className="flex items-center gap-2"><FileText aria-hidden className="size-4 text-primary/70" /><span className="truncate">{f.originalName}</span>
                            <span className="hidden text-xs text-text-muted lg:inline">{KIND_LABEL[driveFileKind(f)]}</span>{fileBadge}</span></td>
                          <td><span className="flex items-center gap-2"><span className="flex size-6 items-center justify-center rounded-full bg-border text-[10px]">{initials(owner)}</span>{owner}</span></td>
                          <td>{shortDate(f.updatedAt ?? f.createdAt)}</td>
                          <td>{sizeText(f.size)}</td>
                          <td><button type="button" aria-label="More" className="rounded p-1 hover:bg-border/60"
                            onClick={(e) => { e.stopPropagation(); const r = e.currentTarget.getBoundingClientRect(); openMenuAt(node, r.left, r.bottom); }}><MoreVertical className="size-4" /></button></td>
                        </tr>
                      );
                    })}
                  </tbody>
                </table>
              )}
            </section>
          )}
        </div>
      </main>

      {details && (
        <FileDetailsPanel file={details} ownerLabel={ownerOf(details)} users={users} members={members} meId={meId}
          onClose={() => setDetails(null)} onChanged={refresh} />
      )}

      {menu && (
        <div role="menu" aria-label="Item actions" className="fixed z-50 rounded-md border border-border bg-surface-elevated py-1.5 shadow-lg" style={{ left: menu.left, top: menu.top, width: MENU_WIDTH }}
          onClick={(e) => e.stopPropagation()}>
          {menuEntries(menu.node).map(([label, run]) => (
            <button key={label} type="button" role="menuitem" onClick={run} className="flex h-9 w-full items-center px-3 text-left text-sm hover:bg-border/50">{label}</button>
          ))}
        </div>
      )}

      {dragging && canUpload && (
        <div className="pointer-events-none absolute inset-0 z-40 flex flex-col items-center justify-center bg-primary/10 text-center">
          <Upload className="mb-2 size-8 text-primary" />
          <div className="font-semibold">Drop files to upload</div>
          <div className="text-sm text-text-secondary">{`They'll be added to ${placeName}`}</div>
        </div>
      )}

      {dialog?.kind === 'folder' && (
        <NameDialog title="New folder" description={`Creates a folder in ${placeName}.`} label="Folder name" onCancel={() => setDialog(null)}
          describeError={(error) => humanizeError(error)}
          onConfirm={async (name) => { await api.createDriveFolder({ name: name.trim(), parentId: place.folderId, driveId: openDriveId }); settled('Folder created'); }} />
      )}
      {dialog?.kind === 'file' && (
        <NameDialog title="New file" description="Creates a blank text file in the current folder." label="File name (e.g. notes.txt)" onCancel={() => setDialog(null)}
          onConfirm={(name) => { setDialog(null); queue.enqueue([new File([], newFileName(name), { type: 'text/plain' })], place); }} />
      )}
      {dialog?.kind === 'rename' && (
        <NameDialog title="Rename" label="Name" confirmLabel="Rename" initial={nodeName(dialog.node)} onCancel={() => setDialog(null)}
          describeError={(error) => humanizeError(error)}
          onConfirm={async (name) => { await api.renameNode(dialog.node.type, dialog.node.item.id, name.trim()); settled('Renamed'); }} />
      )}
      {dialog?.kind === 'drive' && (
        <NewDriveDialog onCancel={() => setDialog(null)} onConfirm={(name, description) => {
          setDialog(null);
          void attempt(async () => {
            await api.createDrive({ name, description: description || undefined });
            setDrivesOpen(true);
          }, 'Shared drive created');
        }} />
      )}
      {dialog?.kind === 'template' && (
        <TemplateDialog onCancel={() => setDialog(null)} onConfirm={(t) => {
          setDialog(null);
          queue.enqueue([new File([t.body], templateFileName(t, new Date()), { type: 'text/markdown' })], place);
          toast.success(`Created from “${t.name}” template`);
        }} />
      )}
      {dialog?.kind === 'move' && (() => {
        const destinations = moveDestinations();
        const start = openFolder
          ? { key: 'open', label: sectionTitle(section), folderId: openFolder.id, driveId: openDriveId }
          : { ...destinations[0]!, label: sectionTitle(section) };
        const n = dialog.node;
        return (
          <MoveDialog itemName={nodeName(n)} destinations={destinations} initial={start} onCancel={() => setDialog(null)}
            onConfirm={(to) => { setDialog(null); void attempt(() => api.moveNode(n.type, n.item.id, { folderId: to.folderId, driveId: to.driveId }), `Moved to ${to.label}`); }} />
        );
      })()}
      {dialog?.kind === 'storage' && usage.data && <StorageDialog usage={usage.data} drives={sharedDrives} onClose={() => setDialog(null)} />}

      {sharing && organisationId && (
        <NodePermissionsDialog open onOpenChange={(open) => !open && setSharing(null)} nodeType={sharing.type} nodeId={sharing.item.id} nodeName={nodeName(sharing)}
          organisationId={organisationId} members={members}
          visibility={sharing.type === 'folder' ? (visibilityOverrides[sharing.item.id] ?? sharing.item.visibility ?? 'shared') : undefined}
          onVisibilityChange={sharing.type === 'folder' ? (v) => setVisibilityOverrides((o) => ({ ...o, [sharing.item.id]: v })) : undefined} />
      )}
    </div>
  );
}
