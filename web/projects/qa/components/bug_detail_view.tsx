import { useMemo, useRef, useState } from 'react';
import { Link2, MoreHorizontal, Paperclip, ShieldAlert, Sparkles } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, DropdownMenu, DropdownMenuContent, DropdownMenuItem, DropdownMenuTrigger, UserAvatar, cn, toast, toastError } from '@zentrova-one/ui';
import { copyToClipboard, useConfirm } from '../../../app/bridge';
import { useUploadFile } from '../../../app/files';
import { AttachmentPreview } from '../../../app/preview';
import { useMe } from '../../../app/query';
import type { User } from '../../../app/api';
import type { Task } from '../../types';
import * as api from '../api';
import {
  useAddQaAttachment, useAssignQaBug, useChangeQaBugStatus, useCreateQaBug, useCreateQaComment, useDeleteQaBug, useQaActivity, useQaAttachments, useQaBug, useQaBugs,
  useQaComments, useUpdateQaBug, invalidateQaQueries,
} from '../queries';
import { useQueryClient } from '@tanstack/react-query';
import { allowedQaTransitions, qaAccess, qaAddedVisibility, qaShownStatus, qaUserLabel } from '../rules';
import { QA_BUG_TYPES, QA_PRIORITIES, QA_SEVERITIES, type QaAiAction, type QaBug, type QaDuplicateCandidate, type QaMember, type QaModule, type QaVisibility, type QaWorkflow } from '../types';
import { bugLink, makesSharedSecurityBug, needsSecurityConfirm, percent, shownComments, updatedAgo, withSpaces, type CommentFilter } from '../lib/detail';
import { subtasksOf } from '../lib/tracker';
import { QaChip, QaDetailPriorityChip, QaSeverityChip } from './qa_chips';
import { DETAIL_TEXT as T } from './qa_text';

export interface BugDetailViewProps {
  projectId: string;
  /** The id, or the key when opened by link. */
  bugId: string;
  open: boolean;
  onOpenChange(open: boolean): void;
  module: QaModule;
  users: ReadonlyMap<string, User>;
  members: readonly QaMember[];
  tasks: readonly Task[];
  workflow: QaWorkflow | null;
  projectName?: string;
}

type Tab = 'details' | 'subtasks' | 'comments' | 'activity';
const SUBTASK_FILTER = { limit: '200' };
const select = 'h-8 w-full rounded-md border border-border bg-surface px-2 text-sm text-text capitalize';
const when = (iso: string) => new Date(iso).toLocaleString();

/** One bug in a dialog: its texts and fields, workflow, people, visibility, discussion, evidence, subtasks and AI help. */
export function BugDetailView(props: BugDetailViewProps) {
  const { projectId, module, users } = props;
  const { confirm, dialog: confirmDialog } = useConfirm();
  const client = useQueryClient();
  const me = useMe().data;
  const bugQuery = useQaBug(projectId, props.bugId);
  const bug = bugQuery.data;
  const bugId = bug?.id ?? null;
  const comments = useQaComments(projectId, bugId);
  const attachments = useQaAttachments(projectId, bugId);
  const activity = useQaActivity(projectId, bugId);
  const projectBugs = useQaBugs(bug ? projectId : null, SUBTASK_FILTER);

  const access = qaAccess(module);
  const [tab, setTab] = useState<Tab>('details');
  const [editing, setEditing] = useState<{ field: 'description' | 'stepsToReproduce'; text: string } | null>(null);
  const [commentText, setCommentText] = useState('');
  const [commentVisibility, setCommentVisibility] = useState<QaVisibility>('internal');
  const [commentFilter, setCommentFilter] = useState<CommentFilter>('all');
  const [newestFirst, setNewestFirst] = useState(true);
  const [subtaskTitle, setSubtaskTitle] = useState('');
  const [dragOver, setDragOver] = useState(false);
  const [aiAnswer, setAiAnswer] = useState<string | null>(null);
  const [duplicates, setDuplicates] = useState<QaDuplicateCandidate[] | null>(null);
  const chooser = useRef<HTMLInputElement>(null);

  const createComment = useCreateQaComment();
  const createBug = useCreateQaBug();
  const addAttachment = useAddQaAttachment({ reportsErrors: true });
  const changeStatus = useChangeQaBugStatus();
  const updateBug = useUpdateQaBug();
  const assign = useAssignQaBug();
  const deleteBug = useDeleteQaBug();
  const { upload } = useUploadFile();

  const subtasks = useMemo(() => (bug ? subtasksOf(projectBugs.data?.items ?? [], bug.id) : []), [projectBugs.data, bug]);
  const allComments = useMemo(() => comments.data ?? [], [comments.data]);
  const visibleComments = useMemo(() => shownComments(allComments, commentFilter, newestFirst), [allComments, commentFilter, newestFirst]);
  const choices = bug ? allowedQaTransitions(props.workflow, bug, module.capability, me?.id) : [];
  const close = () => props.onOpenChange(false);

  if (!bug) {
    return (
      <Dialog open={props.open} onOpenChange={props.onOpenChange}>
        <DialogContent className="max-w-sm">
          {bugQuery.isError ? (
            <DialogHeader><DialogTitle>{T.loadFailed}</DialogTitle><DialogDescription>{T.loadFailedText}</DialogDescription></DialogHeader>
          ) : (
            <DialogHeader><DialogTitle>{T.loading}</DialogTitle><DialogDescription>{props.bugId}</DialogDescription></DialogHeader>
          )}
        </DialogContent>
      </Dialog>
    );
  }

  const id = bug.id;
  const update = (body: Parameters<typeof updateBug.mutate>[0]['body']) => updateBug.mutate({ projectId, bugId: id, body });
  const link = bugLink(projectId, bug.bugKey);
  const copyLink = async () => {
    await copyToClipboard(link);
    toast.success(T.linkCopied);
  };

  const addFile = async (file: File) => {
    try {
      const record = await upload(file, { resourceType: 'qa-bug', resourceId: id });
      await addAttachment.mutateAsync({ projectId, bugId: id, fileId: record.id, visibility: qaAddedVisibility(access.external, commentVisibility) });
    } catch {
      toast.error(T.uploadFailed);
    }
  };

  const postComment = () => {
    const content = commentText.trim();
    if (!content) return;
    createComment.mutate({ projectId, bugId: id, content, visibility: qaAddedVisibility(access.external, commentVisibility) });
    setCommentText('');
  };

  const addSubtask = () => {
    const title = subtaskTitle.trim();
    if (!title) return;
    createBug.mutate({ projectId, body: { title, parentBugId: id, severity: bug.severity, priority: bug.priority } });
    setSubtaskTitle('');
  };

  const changeVisibility = async (visibility: QaVisibility) => {
    if (needsSecurityConfirm(bug, visibility) && !(await confirm({ message: T.securityConfirm }))) return;
    update({ visibility, confirmSecurityShare: true });
  };

  // Making a bug the client already sees a security bug shares a security bug: it is asked for the same way.
  const changeType = async (type: QaBug['type']) => {
    if (!makesSharedSecurityBug(bug, type)) return update({ type });
    if (!(await confirm({ message: T.securityConfirm }))) return;
    update({ type, confirmSecurityShare: true });
  };

  const removeBug = async () => {
    if (!(await confirm({ title: T.deleteBug, message: T.confirmDelete(bug.bugKey), confirmLabel: T.deleteBug }))) return;
    deleteBug.mutate({ projectId, bugId: id }, { onSuccess: close });
  };

  const saveText = () => {
    if (!editing) return;
    const text = editing.text.trim();
    update({ [editing.field]: text || null });
    setEditing(null);
  };

  const runAi = async (action: QaAiAction) => {
    try {
      setAiAnswer((await api.qaAiAssist(projectId, action, id)).result);
    } catch (error) {
      toastError(error);
    }
  };
  const detectDuplicates = async () => {
    try {
      setDuplicates((await api.findQaDuplicates(projectId, bug.title, id)).items);
    } catch (error) {
      toastError(error);
    }
  };

  const linkTask = async (taskId: string) => {
    if (!taskId) return update({ taskId: null });
    try {
      await api.linkQaBugTask(projectId, id, taskId);
      await invalidateQaQueries(client, projectId, id);
    } catch (error) {
      toastError(error);
    }
  };

  const statusText = qaShownStatus(bug, access.external);
  const textSection = (field: 'description' | 'stepsToReproduce', heading: string, addLabel: string, empty: string, emptyText: string) => {
    const value = bug[field];
    return (
      <section className="flex flex-col gap-1" aria-label={heading}>
        <header className="flex items-center justify-between">
          <h3 className="text-sm font-semibold text-text">{heading}</h3>
          {access.editFields && editing?.field !== field && <Button variant="ghost" size="sm" onClick={() => setEditing({ field, text: value ?? '' })}>{value ? T.edit : addLabel}</Button>}
        </header>
        {editing?.field === field ? (
          <div className="flex flex-col gap-2">
            <textarea aria-label={heading} value={editing.text} onChange={(e) => setEditing({ field, text: e.target.value })} className="min-h-24 rounded-md border border-border bg-surface p-2 text-sm text-text" />
            <div className="flex justify-end gap-2"><Button variant="ghost" size="sm" onClick={() => setEditing(null)}>{T.cancel}</Button><Button size="sm" onClick={saveText}>{T.save}</Button></div>
          </div>
        ) : value ? (
          <p className="text-sm whitespace-pre-wrap text-text">{value}</p>
        ) : (
          <div className="rounded-md border border-dashed border-border p-3 text-sm"><p className="text-text">{empty}</p><p className="text-xs text-text-muted">{emptyText}</p></div>
        )}
      </section>
    );
  };

  const environment = [bug.environment, bug.platform, bug.browser, bug.os, bug.appVersion].filter(Boolean).join(' · ');
  const commentsCard = (
    <section aria-label={T.comments} className="flex flex-col gap-2">
      <header className="flex items-center gap-2">
        <h3 className="text-sm font-semibold text-text">{T.comments}</h3>
        <select aria-label="Comment filter" value={commentFilter} onChange={(e) => setCommentFilter(e.target.value as CommentFilter)} className="ml-auto h-7 rounded border border-border bg-surface px-1 text-xs">
          {(['all', 'internal', 'client_visible'] as const).map((f) => <option key={f} value={f}>{T.commentFilters[f]}</option>)}
        </select>
        <select aria-label="Comment order" value={newestFirst ? 'newest' : 'oldest'} onChange={(e) => setNewestFirst(e.target.value === 'newest')} className="h-7 rounded border border-border bg-surface px-1 text-xs">
          <option value="newest">{T.newest}</option><option value="oldest">{T.oldest}</option>
        </select>
      </header>
      {access.commentAndAttach && (
        <div className="flex items-center gap-2">
          <UserAvatar user={me} className="size-7" />
          <input aria-label={T.writeComment} placeholder={T.writeComment} value={commentText} onChange={(e) => setCommentText(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && postComment()} className="h-8 flex-1 rounded-md border border-border bg-surface px-2 text-sm" />
          {!access.external && (
            <select aria-label="Comment visibility" value={commentVisibility} onChange={(e) => setCommentVisibility(e.target.value as QaVisibility)} className="h-8 rounded border border-border bg-surface px-1 text-xs">
              <option value="internal">{T.internal}</option><option value="client_visible">{T.clientVisible}</option>
            </select>
          )}
          <button type="button" aria-label={T.attachFile} onClick={() => chooser.current?.click()} className="rounded p-1 text-text-muted hover:bg-border/60"><Paperclip className="size-4" /></button>
          <Button size="sm" disabled={!commentText.trim()} onClick={postComment}>{T.post}</Button>
        </div>
      )}
      {visibleComments.length === 0 ? <p className="text-sm text-text-muted">{T.noComments}</p> : (
        <ul className="flex flex-col gap-2">
          {visibleComments.map((c) => (
            <li key={c.id} className="flex gap-2">
              <UserAvatar user={users.get(c.authorId)} className="size-7" />
              <div className="flex-1">
                <p className="text-xs text-text-muted">
                  <span className="font-medium text-text">{c.authorName || qaUserLabel(users, c.authorId)}</span>
                  {c.visibility === 'client_visible' && <span className="ml-1 rounded bg-info/15 px-1 text-info">{T.client}</span>} · {when(c.createdAt)}
                </p>
                <p className="text-sm whitespace-pre-wrap text-text">{c.content}</p>
              </div>
            </li>
          ))}
        </ul>
      )}
    </section>
  );

  const row = (label: string, content: React.ReactNode) => (
    <div className="flex flex-col gap-0.5"><dt className="text-xs text-text-muted">{label}</dt><dd className="text-sm text-text">{content}</dd></div>
  );
  const labels = new Map((props.workflow?.statuses ?? []).map((s) => [s.key, s.label]));
  const reporter = users.get(bug.reporterId ?? '');
  const task = props.tasks.find((t) => t.id === bug.taskId);

  return (
    <Dialog open={props.open} onOpenChange={props.onOpenChange}>
      <DialogContent className="max-w-5xl" aria-describedby={undefined}>
        <DialogHeader>
          <div className="flex flex-wrap items-center gap-2">
            <QaChip tone="muted" className="font-mono normal-case">{bug.bugKey}</QaChip>
            {bug.classification === 'security' && <ShieldAlert aria-label="Security" className="size-4 text-error" />}
            {props.projectName && <QaChip tone="primary" className="normal-case">{props.projectName}</QaChip>}
            <QaChip tone="muted">{withSpaces(bug.type)}</QaChip>
            <QaChip tone="info">{withSpaces(statusText)}</QaChip>
            <QaDetailPriorityChip priority={bug.priority} />
            <div className="ml-auto flex items-center gap-1">
              <Button variant="ghost" size="sm" onClick={() => void copyLink()}><Link2 aria-hidden />{T.copyLink}</Button>
              <DropdownMenu>
                <DropdownMenuTrigger aria-label={T.actions} className="rounded p-1.5 text-text-muted hover:bg-border/60"><MoreHorizontal className="size-4" /></DropdownMenuTrigger>
                <DropdownMenuContent>
                  <DropdownMenuItem onSelect={() => void copyLink()}>{T.copyLink}</DropdownMenuItem>
                  {access.delete && (
                    <DropdownMenuItem onSelect={() => void removeBug()}>{T.deleteBug}</DropdownMenuItem>
                  )}
                </DropdownMenuContent>
              </DropdownMenu>
            </div>
          </div>
          <DialogTitle>{bug.title}</DialogTitle>
        </DialogHeader>

        <div className="grid gap-4 md:grid-cols-[1fr_260px]">
          <div className="flex min-w-0 flex-col gap-3">
            <div role="tablist" className="flex gap-1 border-b border-border">
              {(['details', 'subtasks', 'comments', 'activity'] as const).map((t) => (
                <button key={t} role="tab" type="button" aria-selected={tab === t} onClick={() => setTab(t)} className={cn('px-3 py-1.5 text-sm', tab === t ? 'border-b-2 border-primary text-text' : 'text-text-muted')}>
                  {T.tabs[t]}{t === 'subtasks' ? ` ${subtasks.length}` : t === 'comments' ? ` ${allComments.length}` : ''}
                </button>
              ))}
            </div>

            {tab === 'details' && (
              <div className="flex flex-col gap-4">
                {textSection('description', T.description, T.add, T.noDescription, T.noDescriptionText)}
                {textSection('stepsToReproduce', T.steps, T.addSteps, T.noSteps, T.noStepsText)}
                {(bug.expectedResult || bug.actualResult) && (
                  <div className="grid grid-cols-2 gap-2">
                    {bug.expectedResult && <div className="rounded-md border border-border p-2"><h4 className="text-xs text-text-muted">{T.expected}</h4><p className="text-sm">{bug.expectedResult}</p></div>}
                    {bug.actualResult && <div className="rounded-md border border-border p-2"><h4 className="text-xs text-text-muted">{T.actual}</h4><p className="text-sm">{bug.actualResult}</p></div>}
                  </div>
                )}
                {environment && <section><h3 className="text-sm font-semibold text-text">{T.environment}</h3><p className="text-sm text-text-secondary">{environment}</p></section>}
                <section aria-label={T.attachments} className="flex flex-col gap-2">
                  <header className="flex items-center justify-between">
                    <h3 className="text-sm font-semibold text-text">{T.attachments}</h3>
                    {access.commentAndAttach && <Button variant="ghost" size="sm" onClick={() => chooser.current?.click()}>{T.add}</Button>}
                  </header>
                  <div
                    onDragOver={(e) => { if (!access.commentAndAttach) return; e.preventDefault(); setDragOver(true); }}
                    onDragLeave={() => setDragOver(false)}
                    onDrop={(e) => { e.preventDefault(); setDragOver(false); const file = e.dataTransfer.files[0]; if (file && access.commentAndAttach) void addFile(file); }}
                    className={cn('rounded-md border border-dashed p-3 text-center text-sm text-text-muted', dragOver ? 'border-primary bg-primary/5' : 'border-border')}
                  >
                    {T.dropLead}
                    {access.commentAndAttach ? <button type="button" className="text-primary underline" onClick={() => chooser.current?.click()}>{T.clickToUpload}</button> : T.fromBugForm}
                    <p className="text-xs">{T.dropHint}</p>
                  </div>
                  <ul className="grid grid-cols-2 gap-2">
                    {(attachments.data ?? []).map((a) => (
                      <li key={a.id} className="relative">
                        <AttachmentPreview fileId={a.fileId} />
                        <span className="absolute top-1 right-1 rounded bg-surface-elevated/90 px-1 text-[10px] text-text-secondary">{a.visibility === 'client_visible' ? T.client : T.internalBadge}</span>
                      </li>
                    ))}
                  </ul>
                </section>
                {commentsCard}
              </div>
            )}

            {tab === 'subtasks' && (
              <section aria-label={T.subtasks} className="flex flex-col gap-2">
                <h3 className="text-sm font-semibold text-text">{T.subtasks}</h3>
                {subtasks.length === 0 ? <p className="text-sm text-text-muted">{T.noSubtasks}</p> : (
                  <ul className="flex flex-col gap-1">
                    {subtasks.map((s) => <li key={s.id} className="flex items-center gap-2 text-sm"><span className="font-mono text-xs">{s.bugKey}</span><span className="flex-1">{s.title}</span><QaSeverityChip severity={s.severity} /><span className="text-xs capitalize">{withSpaces(s.status)}</span></li>)}
                  </ul>
                )}
                {access.addSubtasks && (
                  <div className="flex gap-2">
                    <input aria-label={T.newSubtask} placeholder={T.newSubtask} value={subtaskTitle} onChange={(e) => setSubtaskTitle(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && addSubtask()} className="h-8 flex-1 rounded-md border border-border bg-surface px-2 text-sm" />
                    <Button size="sm" disabled={!subtaskTitle.trim()} onClick={addSubtask}>{T.add}</Button>
                  </div>
                )}
              </section>
            )}

            {tab === 'comments' && commentsCard}

            {tab === 'activity' && (
              <section aria-label={T.activity} className="flex flex-col gap-1">
                <h3 className="text-sm font-semibold text-text">{T.activity}</h3>
                {(activity.data?.items ?? []).length === 0 ? <p className="text-sm text-text-muted">{T.noActivity}</p> : (
                  <ul className="flex flex-col gap-1 text-sm">
                    {activity.data!.items.map((a) => (
                      <li key={a.id}>
                        <span className="font-mono text-xs">{a.action}</span>
                        {a.field && <span> {`${a.field}: ${a.oldValue ?? '—'} → ${a.newValue ?? '—'}`}</span>}
                        <span className="text-text-muted"> {qaUserLabel(users, a.actorId)} · {when(a.createdAt)}</span>
                      </li>
                    ))}
                  </ul>
                )}
              </section>
            )}
          </div>

          <aside className="flex flex-col gap-3">
            <section aria-label={T.details} className="rounded-lg border border-border p-3">
              <h3 className="mb-2 text-sm font-semibold text-text">{T.details}</h3>
              {(bug.slaResponseBreached || bug.slaResolutionBreached) && <p className="mb-2 rounded bg-error/15 px-2 py-1 text-xs font-semibold text-error">{T.slaBreached}</p>}
              <dl className="flex flex-col gap-2">
                {row(T.rows.status, access.changeStatus ? (
                  <select aria-label={T.rows.status} title={choices.length ? undefined : T.noTransitions} value={bug.status} className={select}
                    onChange={(e) => e.target.value !== bug.status && changeStatus.mutate({ projectId, bugId: id, status: e.target.value })}>
                    <option value={bug.status}>{withSpaces(bug.status)}</option>
                    {choices.map((s) => <option key={s} value={s}>{labels.get(s) ?? withSpaces(s)}</option>)}
                  </select>
                ) : <span className="capitalize">{withSpaces(statusText)}</span>)}
                {access.editFields && (
                  <>
                    {row(T.rows.severity, <select aria-label={T.rows.severity} value={bug.severity} onChange={(e) => update({ severity: e.target.value as QaBug['severity'] })} className={select}>{QA_SEVERITIES.map((s) => <option key={s} value={s}>{s}</option>)}</select>)}
                    {row(T.rows.priority, <select aria-label={T.rows.priority} value={bug.priority} onChange={(e) => update({ priority: e.target.value as QaBug['priority'] })} className={select}>{QA_PRIORITIES.map((p) => <option key={p} value={p}>{p}</option>)}</select>)}
                    {row(T.rows.type, <select aria-label={T.rows.type} value={bug.type} onChange={(e) => void changeType(e.target.value as QaBug['type'])} className={select}>{QA_BUG_TYPES.map((t) => <option key={t} value={t}>{withSpaces(t)}</option>)}</select>)}
                  </>
                )}
                {access.assign && (
                  <>
                    {row(T.rows.assignee, <select aria-label={T.rows.assignee} value={bug.assigneeId ?? ''} onChange={(e) => assign.mutate({ projectId, bugId: id, body: { assigneeId: e.target.value || null } })} className={select}>
                      <option value="">{T.unassigned}</option>{props.members.map((m) => <option key={m.userId} value={m.userId}>{qaUserLabel(users, m.userId)}</option>)}
                    </select>)}
                    {row(T.rows.qaOwner, <select aria-label={T.rows.qaOwner} value={bug.qaOwnerId ?? ''} onChange={(e) => assign.mutate({ projectId, bugId: id, body: { qaOwnerId: e.target.value || null } })} className={select}>
                      <option value="">{T.none}</option>{props.members.map((m) => <option key={m.userId} value={m.userId}>{qaUserLabel(users, m.userId)}</option>)}
                    </select>)}
                  </>
                )}
                {row(T.rows.reporter, <span className="flex items-center gap-1"><UserAvatar user={reporter} className="size-5" />{bug.reporterExternalName || qaUserLabel(users, bug.reporterId)}</span>)}
                {(bug.taskId || props.tasks.length > 0) && row(T.rows.task, access.editFields ? (
                  <select aria-label={T.rows.task} value={bug.taskId ?? ''} onChange={(e) => void linkTask(e.target.value)} className={select}>
                    <option value="">{T.none}</option>{props.tasks.map((t) => <option key={t.id} value={t.id}>{t.title.slice(0, 30)}</option>)}
                  </select>
                ) : task?.title ?? bug.taskId ?? '—')}
                {access.changeVisibility && row(T.rows.visibility, (
                  <select aria-label={T.rows.visibility} value={bug.visibility} onChange={(e) => void changeVisibility(e.target.value as QaVisibility)} className={select}>
                    <option value="internal">{T.internal}</option><option value="client_visible">{T.clientVisible}</option>
                  </select>
                ))}
                {row(T.rows.created, when(bug.createdAt))}
                {row(T.rows.updated, updatedAgo(bug.updatedAt, Date.now()))}
                {bug.dueDate && row(T.rows.due, new Date(bug.dueDate).toLocaleDateString())}
              </dl>
            </section>

            {access.aiAssist && (
              <section aria-label={T.ai} className="rounded-lg border border-border p-3">
                <h3 className="flex items-center gap-2 text-sm font-semibold text-text"><Sparkles className="size-4 text-mention" />{T.ai}<span className="rounded bg-mention/15 px-1 text-[10px] text-mention">{T.beta}</span></h3>
                <p className="mb-2 text-xs text-text-muted">{T.aiText}</p>
                <div className="flex flex-wrap gap-1">
                  {(Object.keys(T.aiButtons) as QaAiAction[]).map((action) => <Button key={action} variant="secondary" size="sm" onClick={() => void runAi(action)}>{T.aiButtons[action]}</Button>)}
                  <Button variant="secondary" size="sm" onClick={() => void detectDuplicates()}>{T.detectDuplicates}</Button>
                </div>
                {aiAnswer !== null && <p className="mt-2 rounded bg-surface p-2 text-sm whitespace-pre-wrap text-text">{aiAnswer}</p>}
                {duplicates !== null && (
                  <div className="mt-2"><h4 className="text-xs font-semibold text-text">{T.possibleDuplicates}</h4>
                    <ul className="text-xs">{duplicates.map((d) => <li key={d.bugKey}><span className="font-mono">{d.bugKey}</span> {d.title} · {percent(d.score)}</li>)}</ul>
                  </div>
                )}
              </section>
            )}
          </aside>
        </div>
        <input ref={chooser} type="file" hidden data-testid="qa-attach-input" onChange={(e) => { const file = e.target.files?.[0]; e.target.value = ''; if (file) void addFile(file); }} />
        {confirmDialog}
      </DialogContent>
    </Dialog>
  );
}
