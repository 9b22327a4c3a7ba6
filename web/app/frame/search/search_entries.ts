import type { PaletteEntry, SearchResult, SearchSource, ServerResultKinds } from '../../manifest';

export type { PaletteEntry, SearchResult, ServerResultKinds };

export const SEARCH_FILTER_LABELS = ['All', 'Messages', 'Channels', 'Files', 'Projects', 'Meetings', 'Members', 'Admin'] as const;
export type SearchTab = (typeof SEARCH_FILTER_LABELS)[number];

const TAB_TYPES: Record<SearchTab, string | null> = {
  All: null,
  Messages: 'Message',
  Channels: 'Channel',
  Files: 'File',
  Projects: 'Project',
  Meetings: 'Meeting',
  Members: 'Member',
  Admin: 'Admin',
};

/** The server's type parameter of a tab: none for "All"; the tab in lower case without its final "s". */
export function serverTypesOf(tab: SearchTab): string[] {
  return tab === 'All' ? [] : [tab.toLowerCase().replace(/s$/, '')];
}

/** Tabs answered from what the client holds only. */
export const LOCAL_ONLY_TABS: readonly SearchTab[] = ['Members', 'Admin'];

/** Local entries of the organisation's files, opening the files view; keyed "file:<id>" as the server's results are. */
export function fileEntries(files: readonly { id: string; originalName: string }[]): PaletteEntry[] {
  return files.map((f) => ({ id: f.id, type: 'File', title: f.originalName, subtitle: 'Shared file', view: 'files' }));
}

const NO_KINDS: ServerResultKinds = {};

/** The server result kinds the sources declare; a kind two sources declare keeps the first one's (in the sources' order). */
export function serverKindsOf(sources: readonly Pick<SearchSource, 'serverKinds'>[]): ServerResultKinds {
  const kinds: Record<string, ServerResultKinds[string]> = {};
  for (const source of sources) {
    for (const [type, kind] of Object.entries(source.serverKinds ?? {})) if (!Object.hasOwn(kinds, type)) kinds[type] = kind;
  }
  return Object.keys(kinds).length ? kinds : NO_KINDS;
}

/** A server result as a palette entry: labelled and opened as its kind says; a kind no source declares shows its type and opens the channel view. */
export function serverEntry(
  r: SearchResult,
  kinds: ServerResultKinds = NO_KINDS,
  formatDate: (iso: string) => string = (iso) => new Date(iso).toLocaleDateString(),
): PaletteEntry {
  const kind = Object.hasOwn(kinds, r.resourceType) ? kinds[r.resourceType] : undefined;
  const label = kind?.label ?? r.resourceType;
  const target = kind ? kind.entry(r) : { view: 'channel' };
  const title = r.title || (r.content ? r.content.slice(0, 60) : '') || r.resourceId;
  const date = r.updatedAt ? formatDate(r.updatedAt) : '';
  return {
    id: r.id,
    type: label,
    title,
    subtitle: `${label} · ${date}`,
    preview: r.content ?? undefined,
    userId: undefined,
    ...target,
    sourceKey: `${r.resourceType}:${r.resourceId}`,
  };
}

const entryKey = (e: PaletteEntry) => e.sourceKey ?? `${e.type.toLowerCase()}:${e.id}`;

/** Local, server and admin entries in that order; a later entry with an existing key takes the earlier one's place. */
export function mergeEntries(...lists: readonly (readonly PaletteEntry[])[]): PaletteEntry[] {
  const merged: PaletteEntry[] = [];
  const at = new Map<string, number>();
  for (const list of lists) {
    for (const entry of list) {
      const key = entryKey(entry);
      const index = at.get(key);
      if (index === undefined) {
        at.set(key, merged.length);
        merged.push(entry);
      } else {
        merged[index] = entry;
      }
    }
  }
  return merged;
}

const haystacks = new WeakMap<PaletteEntry, string>();

/** The entry's searchable text in lower case, worked out once per entry. */
function haystackOf(e: PaletteEntry): string {
  let text = haystacks.get(e);
  if (text === undefined) {
    text = [e.title, e.subtitle, e.preview ?? ''].join('\n').toLowerCase();
    haystacks.set(e, text);
  }
  return text;
}

/**
 * The entries whose title, subtitle or preview holds the query and whose type fits the tab;
 * with `canOpen`, an entry whose view the member may not open is not offered.
 */
export function filterEntries(
  entries: readonly PaletteEntry[],
  query: string,
  tab: SearchTab,
  canOpen: (view: string) => boolean = () => true,
): PaletteEntry[] {
  const needle = query.trim().toLowerCase();
  const type = TAB_TYPES[tab];
  return entries.filter((e) => (!type || e.type === type) && (!needle || haystackOf(e).includes(needle)) && canOpen(e.view));
}

export const RECENT_SEARCH_LIMIT = 8;

/** The recent searches after opening a result for `query`: newest first, no duplicates, at most eight. */
export function withRecentSearch(recent: readonly string[], query: string): string[] {
  const text = query.trim();
  if (!text) return [...recent];
  return [text, ...recent.filter((r) => r !== text)].slice(0, RECENT_SEARCH_LIMIT);
}
