import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { Briefcase, Paperclip, Send, Settings } from 'lucide-react';
import { Badge, Button, Card, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, Input, ListSkeleton, cn, formatDate, toast, toastError } from '@zentrova-one/ui';
import { useClients, useMembers, useWorkspaces } from '../../app/members';
import type { User } from '../../app/api';
import { useConfirm } from '../../app/bridge';
import { useUploadFile } from '../../app/files';
import { getUserDisplayName } from '../../app/lib';
import { setActiveView, useAppStore } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { AttachmentPreview } from '../../app/preview';
import { flattenCursorPages, useMe, useUsers } from '../../app/query';
import { listedProjects } from '../lib/project_rules';
import { useQaModuleStatus, useUpdateQaSettings } from '../qa';
import {
  useAddProjectAttachment,
  useApprovals,
  useCreateApproval,
  useCreateProject,
  useCreateProjectComment,
  useDeleteProject,
  useDeleteProjectComment,
  useProjectAttachments,
  useProjectComments,
  useProjectTasks,
  useProjects,
  useRemoveProjectAttachment,
  useResolveApproval,
  useUpdateProject,
  useUpdateProjectComment,
  useUpdateTask,
} from '../queries';
import { PROJECT_STATUSES, TASK_STATUSES, TASK_STATUS_LABELS, type Project, type Task, type UpdateTaskInput } from '../types';
import { TaskDetailDialog } from './task_detail_dialog';

export const PROJECT_TEXT = {
  none: 'No projects yet.',
  create: 'Create project',
  noCreateRight: "You don't have permission to create projects.",
  tabs: ['overview', 'files', 'discussions', 'approvals'] as const,
  client: 'Client',
  shared: 'This project is shared with an external client workspace',
  sharedTail: '. Internal-only channels, tasks, and files stay hidden from client members.',
  about: 'About this project',
  noDescription: 'No description provided.',
  facts: ['Owner', 'Status', 'Workspace', 'Client', 'Members', 'Start date', 'Target date', 'Created', 'Last updated'],
  progress: 'Progress summary',
  breakdown: 'Task breakdown',
  summary: 'Project summary',
  upload: 'Upload file',
  remove: 'Remove',
  noFiles: 'No project files.',
  loadOlder: 'Load older',
  deleted: 'Comment deleted',
  edit: 'Edit',
  delete: 'Delete',
  save: 'Save',
  write: 'Write a comment',
  attach: 'Attach file',
  uploadFailed: "Couldn't upload the file",
  noComments: 'No discussions yet.',
  selectTask: 'Select a task',
  note: 'Approval note',
  request: 'Request',
  requestedBy: 'Requested by ',
  approve: 'Approve',
  reject: 'Reject',
  noApprovals: 'No approval requests.',
  settings: 'Project settings',
  dialogNote: 'Configure project ownership, schedule, and access.',
  confirmRemoveFile: 'Remove this file from the project?',
  confirmDeleteComment: 'Delete this comment?',
  confirmDeleteProject: (name: string) => `Delete the project "${name}" with all its tasks? This cannot be undone.`,
} as const;
const T = PROJECT_TEXT;
type Tab = (typeof T.tabs)[number];

const capital = (text: string) => text.charAt(0).toUpperCase() + text.slice(1);
const initials = (name: string) => name.split(/\s+/).slice(0, 2).map((w) => w.charAt(0)).join('').toUpperCase();

/** One project: its header, overview, files, discussion and approval requests. */
export function ProjectPage() {
  const activeProjectId = useAppStore((s) => s.activeProjectId);
  const pendingTaskId = useAppStore((s) => s.pendingTaskId);
  const setPendingTaskId = useAppStore((s) => s.setPendingTaskId);
  const { can } = usePermissions();
  const me = useMe().data;
  const projectsQuery = useProjects();
  const projects = listedProjects(projectsQuery.data);
  const project = projects.find((p) => p.id === activeProjectId) ?? projects[0];
  const tasks = useProjectTasks(project?.id).data;
  const members = useMembers().data;
  const [tab, setTab] = useState<Tab>('overview');
  const [dialog, setDialog] = useState<'settings' | 'create' | null>(null);
  const [openTask, setOpenTask] = useState<Task | null>(null);
  const update = useUpdateTask();

  const ids = useMemo(() => {
    const set = new Set<string>((members ?? []).map((m) => m.userId));
    for (const m of project?.members ?? []) set.add(m.userId);
    if (project?.ownerId) set.add(project.ownerId);
    for (const t of tasks ?? []) if (t.assigneeId) set.add(t.assigneeId);
    return [...set].sort();
  }, [members, project, tasks]);
  const users = useUsers(ids).data;
  const usersById = useMemo(() => new Map((users ?? []).map((u) => [u.id, u])), [users]);

  useEffect(() => {
    if (!tasks || !pendingTaskId) return;
    const found = tasks.find((t) => t.id === pendingTaskId);
    if (found) setOpenTask(found);
    setPendingTaskId(null);
  }, [tasks, pendingTaskId, setPendingTaskId]);

  if (projectsQuery.isPending) return <div className="p-6"><ListSkeleton rows={6} /></div>;
  if (!project) {
    return (
      <div className="p-6">
        <EmptyState icon={Briefcase} title={T.none} description={can('collaboration.project.create') ? undefined : T.noCreateRight} action={can('collaboration.project.create') ? <Button onClick={() => setDialog('create')}>{T.create}</Button> : undefined} />
        {dialog && <ProjectDialog mode="create" project={null} usersById={usersById} onClose={() => setDialog(null)} />}
      </div>
    );
  }

  const isOwner = me?.id === project.ownerId;
  const showSettings = isOwner && (can('collaboration.project.manage') || can('collaboration.project.delete'));
  const name = (id: string | null | undefined, fallback = 'Member') => getUserDisplayName(id ? usersById.get(id) : null, fallback);

  return (
    <div className="flex flex-col gap-4 p-6" data-tour="screen-project" data-testid="project-page">
      <header className="flex items-start gap-3">
        <Briefcase className="mt-1 size-6 text-primary" />
        <div className="min-w-0 flex-1">
          <div className="flex items-center gap-2">
            <h1 className="text-xl font-semibold">{project.name}</h1>
            {project.clientId && <ClientBadge clientId={project.clientId} />}
          </div>
          <p className="text-sm text-text-muted">
            {capital(project.status.replace('_', ' '))}
            {project.description && ` · ${project.description}`}
          </p>
        </div>
        <div className="flex items-center gap-1">
          {project.members.slice(0, 4).map((m) => (
            <span key={m.userId} title={name(m.userId)} className="flex size-8 items-center justify-center rounded-full bg-primary/15 text-xs font-medium text-primary">{initials(name(m.userId))}</span>
          ))}
          {showSettings && <Button variant="ghost" size="icon" aria-label={T.settings} onClick={() => setDialog('settings')}><Settings /></Button>}
        </div>
      </header>
      {project.clientId && <ClientNotice clientId={project.clientId} />}
      <div role="tablist" className="flex gap-1 border-b border-border">
        {T.tabs.map((t) => (
          <button key={t} role="tab" aria-selected={tab === t} className={cn('px-3 py-2 text-sm', tab === t ? 'border-b-2 border-primary font-medium' : 'text-text-muted')} onClick={() => setTab(t)}>
            {capital(t)}
          </button>
        ))}
      </div>
      {tab === 'overview' && <ProjectSummary project={project} tasks={tasks ?? []} name={name} />}
      {tab === 'files' && <ProjectFiles project={project} />}
      {tab === 'discussions' && <ProjectDiscussion project={project} userId={me?.id ?? null} name={name} />}
      {tab === 'approvals' && <ProjectApprovals project={project} tasks={tasks ?? []} name={name} />}
      {dialog && <ProjectDialog mode={dialog} project={dialog === 'settings' ? project : null} usersById={usersById} onClose={() => setDialog(null)} />}
      <TaskDetailDialog
        task={openTask}
        members={members ?? []}
        usersById={usersById}
        onClose={() => setOpenTask(null)}
        onSave={(task: Task, body: UpdateTaskInput) => update.mutateAsync({ taskId: task.id, projectId: project.id, body }).then(() => setOpenTask(null))}
      />
    </div>
  );
}

/** The client of a shared project, read only for such projects. */
function useClientName(clientId: string | null): string | undefined {
  const clients = useClients().data ?? [];
  return clientId ? clients.find((c) => c.id === clientId)?.name : undefined;
}

function ClientBadge({ clientId }: { clientId: string }) {
  const name = useClientName(clientId);
  return <Badge variant="warning">{T.client}{name ? `: ${name}` : ' project'}</Badge>;
}

function ClientNotice({ clientId }: { clientId: string }) {
  const name = useClientName(clientId);
  return <p className="rounded-md bg-warning/10 p-2 text-sm">{T.shared}{name ? ` (${name})` : ''}{T.sharedTail}</p>;
}

function ClientFact({ clientId }: { clientId: string }) {
  return <>{useClientName(clientId) ?? '—'}</>;
}

function ProjectSummary({ project, tasks, name }: { project: Project; tasks: Task[]; name: (id: string | null | undefined, fallback?: string) => string }) {
  const workspaces = useWorkspaces().data ?? [];
  const done = tasks.filter((t) => t.status === 'done').length;
  const pct = tasks.length === 0 ? 0 : Math.round((100 * done) / tasks.length);
  const facts: Array<[string, ReactNode]> = [
    [T.facts[0], name(project.ownerId, '—')],
    [T.facts[1], project.status.replace(/_/g, ' ')],
    [T.facts[2], workspaces.find((w) => w.id === project.workspaceId)?.name ?? '—'],
    [T.facts[3], project.clientId ? <ClientFact clientId={project.clientId} /> : '—'],
    [T.facts[4], project.members.length ? project.members.map((m) => name(m.userId)).join(', ') : '—'],
    [T.facts[5], formatDate(project.startDate)],
    [T.facts[6], formatDate(project.targetDate)],
    [T.facts[7], formatDate(project.createdAt)],
    [T.facts[8], formatDate(project.updatedAt ?? null)],
    ...(project.isTemplate ? ([['Type', 'Template']] as Array<[string, ReactNode]>) : []),
  ];
  return (
    <div className="grid gap-3 lg:grid-cols-2">
      <Card className="p-4">
        <h3 className="mb-2 font-medium">{T.about}</h3>
        <p className="mb-3 whitespace-pre-line text-sm">{project.description?.trim() || T.noDescription}</p>
        <dl className="grid grid-cols-2 gap-1 text-sm">
          {facts.map(([k, v]) => <div key={k} className="contents"><dt className="text-text-muted">{k}</dt><dd>{v}</dd></div>)}
        </dl>
      </Card>
      <div className="flex flex-col gap-3">
        <Card className="p-4">
          <h3 className="mb-2 font-medium">{T.progress}</h3>
          <div className="h-2 rounded bg-border"><div className="h-full rounded bg-primary" style={{ width: `${pct}%` }} /></div>
          <p className="mt-1 text-sm">{pct}% complete ({done} of {tasks.length})</p>
        </Card>
        <Card className="p-4">
          <h3 className="mb-2 font-medium">{T.breakdown}</h3>
          <ul className="grid grid-cols-2 gap-1 text-sm">
            {TASK_STATUSES.map((s) => <li key={s} className="flex justify-between"><span>{TASK_STATUS_LABELS[s]}</span><span>{tasks.filter((t) => t.status === s).length}</span></li>)}
          </ul>
        </Card>
        <Card className="p-4">
          <h3 className="mb-1 font-medium">{T.summary}</h3>
          <p className="text-sm">{tasks.length} tasks, {done} completed, {tasks.length - done} remaining.</p>
        </Card>
      </div>
    </div>
  );
}

/** Uploads one picked file under the project; answers the stored file or null (the failure already shown). */
function useProjectUpload(project: Project) {
  const { upload, uploading } = useUploadFile();
  const run = async (file: File) => {
    try {
      return await upload(file, { resourceType: 'project', resourceId: project.id, metadata: { projectName: project.name } });
    } catch (error) {
      toastError(error, T.uploadFailed);
      return null;
    }
  };
  return { run, uploading };
}

function ProjectFiles({ project }: { project: Project }) {
  const files = useProjectAttachments(project.id).data ?? [];
  const add = useAddProjectAttachment();
  const remove = useRemoveProjectAttachment();
  const { run, uploading } = useProjectUpload(project);
  const picker = useRef<HTMLInputElement>(null);
  const { confirm, dialog } = useConfirm();
  return (
    <div className="flex flex-col gap-3">
      <div>
        <input ref={picker} type="file" hidden aria-label={T.upload} onChange={async (e) => {
          const file = e.target.files?.[0];
          e.target.value = '';
          if (!file) return;
          const record = await run(file);
          if (record) add.mutate({ projectId: project.id, fileId: record.id });
        }} />
        <Button size="sm" disabled={uploading || add.isPending} onClick={() => picker.current?.click()}>{T.upload}</Button>
      </div>
      {files.length === 0 ? <p className="text-sm text-text-muted">{T.noFiles}</p> : (
        <div className="grid gap-3 md:grid-cols-2">
          {files.map((f) => (
            <Card key={f.id} className="flex flex-col gap-2 p-3" data-file-id={f.fileId}>
              <AttachmentPreview fileId={f.fileId} />
              <Button variant="ghost" size="sm" disabled={remove.isPending} onClick={async () => {
                if (await confirm({ message: T.confirmRemoveFile, confirmLabel: T.remove })) remove.mutate({ projectId: project.id, fileId: f.fileId });
              }}>{T.remove}</Button>
            </Card>
          ))}
        </div>
      )}
      {dialog}
    </div>
  );
}

function ProjectDiscussion({ project, userId, name }: { project: Project; userId: string | null; name: (id: string) => string }) {
  const comments = useProjectComments(project.id);
  const list = flattenCursorPages(comments.data);
  const create = useCreateProjectComment();
  const edit = useUpdateProjectComment();
  const remove = useDeleteProjectComment();
  const [text, setText] = useState('');
  const [editing, setEditing] = useState<{ id: string; text: string } | null>(null);
  const { run, uploading } = useProjectUpload(project);
  const picker = useRef<HTMLInputElement>(null);
  const { confirm, dialog } = useConfirm();
  const send = () => {
    const content = text.trim();
    if (!content) return;
    create.mutate({ projectId: project.id, content }, { onSuccess: () => setText('') });
  };
  return (
    <div className="flex flex-col gap-3" data-testid="project-discussion">
      {comments.hasNextPage && <Button variant="ghost" size="sm" onClick={() => void comments.fetchNextPage()}>{T.loadOlder}</Button>}
      {list.length === 0 && !comments.isPending && <p className="text-sm text-text-muted">{T.noComments}</p>}
      {list.map((c) => (
        <Card key={c.id} className="p-3" data-comment-id={c.id}>
          <div className="flex items-center gap-2 text-xs text-text-muted">
            <span className="font-medium text-text">{name(c.authorId)}</span>
            <span>{new Date(c.createdAt).toLocaleString()}</span>
            {c.authorId === userId && !c.deletedAt && editing?.id !== c.id && (
              <span className="ml-auto flex gap-1">
                <Button variant="ghost" size="sm" onClick={() => setEditing({ id: c.id, text: c.content })}>{T.edit}</Button>
                <Button variant="ghost" size="sm" disabled={remove.isPending} onClick={async () => {
                  if (await confirm({ message: T.confirmDeleteComment, confirmLabel: T.delete })) remove.mutate({ projectId: project.id, commentId: c.id });
                }}>{T.delete}</Button>
              </span>
            )}
          </div>
          {c.deletedAt ? <p className="text-sm italic text-text-muted">{T.deleted}</p> : editing?.id === c.id ? (
            <form className="mt-1 flex gap-2" onSubmit={(e) => { e.preventDefault(); edit.mutate({ projectId: project.id, commentId: c.id, content: editing.text }, { onSuccess: () => setEditing(null) }); }}>
              <Input value={editing.text} onChange={(e) => setEditing({ id: c.id, text: e.target.value })} aria-label={T.edit} />
              <Button size="sm" type="submit" disabled={edit.isPending}>{T.save}</Button>
            </form>
          ) : c.content && <p className="mt-1 whitespace-pre-line text-sm">{c.content}</p>}
          {!c.deletedAt && c.attachments.map((a) => <div key={a.fileId} className="mt-2"><AttachmentPreview fileId={a.fileId} /></div>)}
        </Card>
      ))}
      <form className="flex gap-2" onSubmit={(e) => { e.preventDefault(); send(); }}>
        <input ref={picker} type="file" hidden aria-label={T.attach} onChange={async (e) => {
          const file = e.target.files?.[0];
          e.target.value = '';
          if (!file) return;
          const record = await run(file);
          if (record) create.mutate({ projectId: project.id, content: '', attachments: [{ fileId: record.id, name: record.originalName, mimeType: record.mimeType, size: record.size }] });
        }} />
        <Button type="button" variant="ghost" size="icon" aria-label={T.attach} disabled={uploading} onClick={() => picker.current?.click()}><Paperclip /></Button>
        <Input value={text} placeholder={T.write} aria-label={T.write} onChange={(e) => setText(e.target.value)} />
        <Button type="submit" size="icon" aria-label="Send" disabled={create.isPending}><Send /></Button>
      </form>
      {dialog}
    </div>
  );
}

function ProjectApprovals({ project, tasks, name }: { project: Project; tasks: Task[]; name: (id: string) => string }) {
  const approvals = useApprovals(project.id).data ?? [];
  const create = useCreateApproval();
  // The server refuses a requester deciding their own request; its words show in the toast.
  const resolve = useResolveApproval();
  const [taskId, setTaskId] = useState('');
  const [note, setNote] = useState('');
  const title = (id: string) => tasks.find((t) => t.id === id)?.title ?? id;
  return (
    <div className="flex flex-col gap-3" data-testid="project-approvals">
      <div className="flex flex-wrap gap-2">
        <select className="h-9 rounded-md border border-border bg-surface px-2 text-sm" aria-label={T.selectTask} value={taskId} onChange={(e) => setTaskId(e.target.value)}>
          <option value="">{T.selectTask}</option>
          {[...tasks].sort((a, b) => a.title.localeCompare(b.title)).map((t) => <option key={t.id} value={t.id}>{t.title}</option>)}
        </select>
        <Input className="max-w-xs" value={note} placeholder={T.note} aria-label={T.note} onChange={(e) => setNote(e.target.value)} />
        <Button size="sm" disabled={!taskId || create.isPending} onClick={() => {
          const message = note.trim();
          create.mutate({ projectId: project.id, resourceType: 'task', resourceId: taskId, ...(message ? { message } : {}) }, { onSuccess: () => { setTaskId(''); setNote(''); } });
        }}>{T.request}</Button>
      </div>
      {approvals.length === 0 ? <p className="text-sm text-text-muted">{T.noApprovals}</p> : approvals.map((a) => (
        <Card key={a.id} className="flex items-center gap-3 p-3" data-approval-id={a.id}>
          <div className="min-w-0 flex-1 text-sm">
            <div className="font-medium">{a.resourceType} · {title(a.resourceId)}</div>
            <div className="text-xs text-text-muted">{T.requestedBy}{name(a.requestedBy)}</div>
            {a.message && <div className="text-xs">{a.message}</div>}
          </div>
          {a.status === 'pending' && (
            <>
              <Button size="sm" disabled={resolve.isPending} onClick={() => resolve.mutate({ projectId: project.id, approvalId: a.id, status: 'approved', message: '' })}>{T.approve}</Button>
              <Button size="sm" variant="ghost" disabled={resolve.isPending} onClick={() => resolve.mutate({ projectId: project.id, approvalId: a.id, status: 'rejected', message: '' })}>{T.reject}</Button>
            </>
          )}
          <Badge variant={a.status === 'approved' ? 'success' : a.status === 'rejected' ? 'error' : 'secondary'}>{a.status}</Badge>
        </Card>
      ))}
    </div>
  );
}

/** Creates a project, or changes the shown one's settings. */
export function ProjectDialog({ mode, project, usersById, onClose }: { mode: 'create' | 'settings'; project: Project | null; usersById: ReadonlyMap<string, User>; onClose(): void }) {
  const { can } = usePermissions();
  const members = useMembers().data ?? [];
  const workspaces = useWorkspaces().data ?? [];
  const clients = useClients().data ?? [];
  const createProject = useCreateProject();
  const updateProject = useUpdateProject();
  const deleteProject = useDeleteProject();
  const qa = useQaModuleStatus(mode === 'settings' ? project?.id : null).data;
  const qaSettings = useUpdateQaSettings();
  const { confirm, dialog } = useConfirm();
  const [form, setForm] = useState(() => ({
    name: project?.name ?? '',
    description: project?.description ?? '',
    workspaceId: '',
    status: project?.status ?? 'active',
    clientId: project?.clientId ?? '',
    startDate: (project?.startDate ?? '').slice(0, 10),
    targetDate: (project?.targetDate ?? '').slice(0, 10),
    memberIds: project?.members.map((m) => m.userId) ?? [],
  }));
  const set = (patch: Partial<typeof form>) => setForm((f) => ({ ...f, ...patch }));
  const allowed = mode === 'create' ? can('collaboration.project.create') : can('collaboration.project.manage');
  const busy = createProject.isPending || updateProject.isPending;
  const optional = (value: string) => (value.trim() ? value.trim() : undefined);

  const save = () => {
    if (mode === 'create') {
      createProject.mutate(
        {
          name: form.name.trim(),
          ...(optional(form.description) ? { description: optional(form.description) } : {}),
          ...(form.clientId ? { clientId: form.clientId } : {}),
          ...(form.startDate ? { startDate: form.startDate } : {}),
          ...(form.targetDate ? { targetDate: form.targetDate } : {}),
          memberIds: form.memberIds,
          ...(form.workspaceId ? { workspaceId: form.workspaceId } : {}),
        },
        { onSuccess: (made) => { setActiveView('project', { projectId: made.id }); onClose(); } },
      );
    } else if (project) {
      updateProject.mutate(
        {
          projectId: project.id,
          body: {
            name: form.name.trim(),
            ...(optional(form.description) ? { description: optional(form.description) } : {}),
            clientId: form.clientId || null,
            ...(form.startDate ? { startDate: form.startDate } : {}),
            ...(form.targetDate ? { targetDate: form.targetDate } : {}),
            memberIds: form.memberIds,
            status: form.status,
          },
        },
        { onSuccess: onClose },
      );
    }
  };

  const field = 'h-9 w-full rounded-md border border-border bg-surface px-2 text-sm';
  return (
    <Dialog open onOpenChange={(open) => !open && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{mode === 'create' ? T.create : T.settings}</DialogTitle>
          <DialogDescription>{T.dialogNote}</DialogDescription>
        </DialogHeader>
        <div className="flex max-h-[60vh] flex-col gap-2 overflow-y-auto">
          <Input value={form.name} placeholder="Project name" aria-label="Project name" onChange={(e) => set({ name: e.target.value })} />
          <Input value={form.description} placeholder="Description" aria-label="Description" onChange={(e) => set({ description: e.target.value })} />
          {mode === 'create' ? (
            <select className={field} aria-label="Workspace" value={form.workspaceId} onChange={(e) => set({ workspaceId: e.target.value })}>
              <option value="">No workspace</option>
              {workspaces.map((w) => <option key={w.id} value={w.id}>{w.name}</option>)}
            </select>
          ) : (
            <select className={field} aria-label="Status" value={form.status} onChange={(e) => set({ status: e.target.value as Project['status'] })}>
              {PROJECT_STATUSES.map((s) => <option key={s} value={s}>{capital(s.replace('_', ' '))}</option>)}
            </select>
          )}
          <select className={field} aria-label="Client" value={form.clientId} onChange={(e) => set({ clientId: e.target.value })}>
            <option value="">No client</option>
            {clients.map((c) => <option key={c.id} value={c.id}>{c.name}</option>)}
          </select>
          <div className="grid grid-cols-2 gap-2 text-sm">
            <label className="flex flex-col gap-1">Start date<Input type="date" value={form.startDate} onChange={(e) => set({ startDate: e.target.value })} /></label>
            <label className="flex flex-col gap-1">Target date<Input type="date" value={form.targetDate} onChange={(e) => set({ targetDate: e.target.value })} /></label>
          </div>
          <ul className="flex flex-col gap-1 text-sm">
            {members.map((m) => {
              const owner = project?.ownerId === m.userId;
              const external = /client|external/i.test(m.role.name);
              return (
                <li key={m.userId} className="flex items-center gap-2">
                  <input type="checkbox" disabled={owner} checked={form.memberIds.includes(m.userId) || owner} onChange={(e) => set({ memberIds: e.target.checked ? [...form.memberIds, m.userId] : form.memberIds.filter((id) => id !== m.userId) })} aria-label={getUserDisplayName(usersById.get(m.userId), 'Member')} />
                  <span className="flex-1">{getUserDisplayName(usersById.get(m.userId), 'Member')}</span>
                  <Badge variant="secondary">{external ? 'External' : m.role.name}</Badge>
                </li>
              );
            })}
          </ul>
          {mode === 'settings' && project && (
            <div className="rounded-md border border-border p-2 text-sm">
              <div className="font-medium">Modules</div>
              <label className="flex items-center gap-2">
                <input type="checkbox" checked={!!qa?.enabled} disabled={!can('collaboration.project.manage') || qaSettings.isPending} onChange={(e) => qaSettings.mutate({ projectId: project.id, settings: { enabled: e.target.checked } })} />
                QA &amp; Bug Tracking
              </label>
              <p className="text-xs text-text-muted">Disabling hides QA navigation and blocks QA API access. Existing bugs and settings are preserved.</p>
            </div>
          )}
        </div>
        <div className="flex gap-2">
          {mode === 'settings' && project && can('collaboration.project.delete') && (
            <Button variant="destructive" size="sm" disabled={deleteProject.isPending} onClick={async () => {
              if (!(await confirm({ message: T.confirmDeleteProject(project.name), confirmLabel: 'Delete project' }))) return;
              deleteProject.mutate(project.id, { onSuccess: () => { onClose(); toast.success('Project deleted.'); setActiveView('home'); } });
            }}>Delete project</Button>
          )}
          <Button className="ml-auto" variant="ghost" onClick={onClose}>Cancel</Button>
          <Button disabled={!allowed || !form.name.trim() || busy} onClick={save}>Save</Button>
        </div>
        {dialog}
      </DialogContent>
    </Dialog>
  );
}
