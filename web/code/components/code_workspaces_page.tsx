// The list of code workspaces: an overview with figures and recent workspaces, my workspaces and the archived ones.
import { useState } from 'react';
import { FolderGit2, GitBranch, Loader2, Plus, Search, Trash2, Users } from 'lucide-react';
import { Button, cn, Input } from '@zentrova-one/ui';
import { setActiveView } from '../../app/navigation';
import { useUsers } from '../../app/query';
import { useCodeWorkspaces, useCreateCodeWorkspace, useDeleteCodeWorkspace } from '../queries';
import type { CodeWorkspace } from '../types';
import { CreateCodeWorkspaceDialog } from './create_code_workspace_dialog';

export const CODE_LIST_TEXT = {
  code: 'Code',
  sections: { overview: 'Overview', mine: 'My Workspaces', archived: 'Archived' },
  search: 'Search workspaces…',
  newWorkspace: 'New Workspace',
  heading: 'Collaborative engineering',
  intro: 'Open a shared workspace, edit code together in real time, review changes, and ship pull requests — without leaving Zentrova.',
  activeWorkspaces: 'Active workspaces',
  membersCollaborating: 'Members collaborating',
  connectedRepositories: 'Connected repositories',
  recent: 'Recent workspaces',
  noWorkspaces: 'No workspaces yet',
  firstWorkspace: 'Create your first code workspace to start collaborating on a repository with your team.',
  noArchived: 'No archived workspaces',
  archivedNote: 'Archived workspaces you own will show up here.',
  workspaceNote: 'A workspace is a shared coding environment — create one to start building together.',
  createWorkspace: 'Create Workspace',
  localWorkspace: 'Local workspace',
  deleteWorkspace: 'Delete workspace',
  review: 'Review',
  live: 'Live',
  member: 'Member',
} as const;
const T = CODE_LIST_TEXT;

type Section = keyof typeof T.sections;

export const openCodeWorkspace = (id: string) => setActiveView('code-workspace', { codeWorkspaceId: id });

/** The overview's figures, counted over what the list (and its search) returned. */
export function overviewFigures(list: readonly CodeWorkspace[]) {
  return {
    active: list.length,
    members: list.reduce((n, w) => n + w.members.length, 0),
    repositories: list.filter((w) => w.repositoryId).length,
  };
}

export function CodeWorkspacesPage() {
  const [section, setSection] = useState<Section>('overview');
  const [search, setSearch] = useState('');
  const [creating, setCreating] = useState(false);
  const filter = { ...(search.trim() ? { search: search.trim() } : {}), status: section === 'archived' ? 'archived' : 'active' };
  const list = useCodeWorkspaces(filter);
  const create = useCreateCodeWorkspace();
  const remove = useDeleteCodeWorkspace();
  const workspaces = list.data ?? [];
  const memberIds = [...new Set(workspaces.flatMap((w) => w.members.slice(0, 4).map((m) => m.userId)))].sort();
  const users = useUsers(memberIds).data ?? [];
  const initialOf = (userId: string) => {
    const u = users.find((x) => x.id === userId);
    const name = u ? [u.firstName, u.lastName].filter(Boolean).join(' ') || u.email : T.member;
    return { initial: (name[0] ?? '?').toUpperCase(), name };
  };

  return (
    <div className="flex h-full min-h-0 bg-surface text-text" data-testid="code-workspaces-page">
      <nav className="w-52 shrink-0 border-r border-border p-3">
        <p className="mb-2 px-2 text-xs font-semibold uppercase text-text-muted">{T.code}</p>
        {(Object.keys(T.sections) as Section[]).map((s) => (
          <button key={s} type="button" aria-current={section === s ? 'page' : undefined} onClick={() => setSection(s)}
            className={cn('block w-full rounded px-2 py-1.5 text-left text-sm', section === s ? 'bg-primary/10 font-medium text-primary' : 'text-text-secondary hover:bg-surface-hover')}>
            {T.sections[s]}
          </button>
        ))}
      </nav>
      <main className="flex min-w-0 flex-1 flex-col overflow-y-auto p-6">
        <header className="mb-5 flex items-center gap-3">
          <h1 className="flex-1 text-xl font-semibold">{T.sections[section]}</h1>
          <label className="flex h-9 items-center gap-2 rounded-md border border-border px-2">
            <Search className="size-4 text-text-muted" />
            <input aria-label={T.search} placeholder={T.search} value={search} onChange={(e) => setSearch(e.target.value)} className="w-52 bg-transparent text-sm outline-none" />
          </label>
          <Button onClick={() => setCreating(true)}><Plus />{T.newWorkspace}</Button>
        </header>
        {list.isLoading ? (
          <Loader2 className="size-5 animate-spin text-text-muted" aria-label="Loading" />
        ) : section === 'overview' ? (
          <Overview workspaces={workspaces} onNew={() => setCreating(true)} />
        ) : workspaces.length === 0 ? (
          <div className="rounded-lg border border-dashed border-border p-10 text-center">
            <p className="font-medium">{section === 'archived' ? T.noArchived : T.noWorkspaces}</p>
            <p className="mt-1 text-sm text-text-muted">{section === 'archived' ? T.archivedNote : T.workspaceNote}</p>
            {section !== 'archived' && <Button className="mt-4" onClick={() => setCreating(true)}>{T.createWorkspace}</Button>}
          </div>
        ) : (
          <div className="grid gap-3" style={{ gridTemplateColumns: 'repeat(auto-fill, minmax(260px, 1fr))' }}>
            {workspaces.map((w) => (
              <WorkspaceCard key={w.id} workspace={w} initialOf={initialOf} onDelete={() => remove.mutate(w.id)} />
            ))}
          </div>
        )}
      </main>
      <CreateCodeWorkspaceDialog
        key={creating ? 'open' : 'closed'}
        open={creating}
        sending={create.isPending}
        onClose={() => setCreating(false)}
        onCreate={(input) => create.mutate(input, { onSuccess: (w) => { setCreating(false); openCodeWorkspace(w.id); } })}
      />
    </div>
  );
}

function Overview({ workspaces, onNew }: { workspaces: CodeWorkspace[]; onNew(): void }) {
  const figures = overviewFigures(workspaces);
  return (
    <div className="flex flex-col gap-5">
      <section>
        <h2 className="text-lg font-semibold">{T.heading}</h2>
        <p className="mt-1 max-w-2xl text-sm text-text-muted">{T.intro}</p>
      </section>
      <section className="grid grid-cols-3 gap-3" data-testid="code-overview-figures">
        {[[T.activeWorkspaces, figures.active], [T.membersCollaborating, figures.members], [T.connectedRepositories, figures.repositories]].map(([label, value]) => (
          <div key={label} className="rounded-lg border border-border p-4">
            <p className="text-2xl font-semibold">{value}</p>
            <p className="text-xs text-text-muted">{label}</p>
          </div>
        ))}
      </section>
      <section>
        <div className="mb-2 flex items-center">
          <h3 className="flex-1 text-sm font-semibold">{T.recent}</h3>
          <Button size="sm" variant="secondary" onClick={onNew}><Plus />{T.newWorkspace}</Button>
        </div>
        {workspaces.length === 0 ? (
          <div className="rounded-lg border border-dashed border-border p-8 text-center">
            <p className="font-medium">{T.noWorkspaces}</p>
            <p className="mt-1 text-sm text-text-muted">{T.firstWorkspace}</p>
          </div>
        ) : (
          <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
            {workspaces.slice(0, 4).map((w) => (
              <button key={w.id} type="button" onClick={() => openCodeWorkspace(w.id)} className="rounded-lg border border-border p-3 text-left hover:bg-surface-hover">
                <span className="block truncate text-sm font-medium">{w.name}</span>
                <span className="block truncate text-xs text-text-muted">{w.repository?.name ?? T.localWorkspace}</span>
                <span className="mt-2 flex items-center gap-1 text-xs text-text-muted"><Users className="size-3" />{w.members.length}</span>
              </button>
            ))}
          </div>
        )}
      </section>
    </div>
  );
}

function WorkspaceCard({ workspace: w, initialOf, onDelete }: { workspace: CodeWorkspace; initialOf(id: string): { initial: string; name: string }; onDelete(): void }) {
  const open = () => openCodeWorkspace(w.id);
  return (
    <div role="button" tabIndex={0} data-testid="code-workspace-card" onClick={open} onKeyDown={(e) => e.key === 'Enter' && open()}
      className="flex cursor-pointer flex-col gap-2 rounded-lg border border-border p-4 hover:bg-surface-hover">
      <div className="flex items-start gap-2">
        <FolderGit2 className="mt-0.5 size-4 text-text-muted" />
        <div className="min-w-0 flex-1">
          <p className="truncate text-sm font-medium">{w.name}</p>
          <p className="truncate text-xs text-text-muted">{w.repository?.name ?? T.localWorkspace}</p>
        </div>
        {w.status !== 'archived' && (
          <button type="button" aria-label={T.deleteWorkspace} title={T.deleteWorkspace} className="text-text-muted hover:text-error"
            onClick={(e) => { e.stopPropagation(); onDelete(); }}>
            <Trash2 className="size-4" />
          </button>
        )}
      </div>
      <div className="flex items-center gap-2 text-xs text-text-secondary">
        <span className="rounded bg-surface-hover px-1.5 py-0.5">{w.mode === 'review' ? T.review : T.live}</span>
        {w.defaultBranch && <span className="flex items-center gap-1"><GitBranch className="size-3" />{w.defaultBranch}</span>}
      </div>
      <div className="flex items-center justify-between text-xs text-text-muted">
        <span className="flex -space-x-1">
          {w.members.slice(0, 4).map((m) => {
            const { initial, name } = initialOf(m.userId);
            return <span key={m.id} title={name} className="flex size-6 items-center justify-center rounded-full border border-surface bg-primary/20 text-[10px] font-semibold text-primary">{initial}</span>;
          })}
          {w.members.length > 4 && <span className="pl-2">+{w.members.length - 4}</span>}
        </span>
        <span>{new Date(w.updatedAt).toLocaleDateString()}</span>
      </div>
    </div>
  );
}

export default CodeWorkspacesPage;
