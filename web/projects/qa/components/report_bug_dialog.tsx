import { useRef, useState } from 'react';
import { Paperclip, ShieldAlert, X } from 'lucide-react';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, cn, toast } from '@zentrova-one/ui';
import { useUploadFile } from '../../../app/files';
import type { User } from '../../../app/api';
import type { Milestone, Sprint, Task } from '../../types';
import * as api from '../api';
import { useAddQaAttachment, useCreateQaBug } from '../queries';
import { hasQaPermission, qaUserLabel } from '../rules';
import { QA_BUG_TYPES, QA_PRIORITIES, QA_SEVERITIES, type QaDuplicateCandidate, type QaMember, type QaModule } from '../types';
import { EMPTY_REPORT, evidenceSize, failedEvidenceText, percent, reportBody, withSpaces, type ReportForm } from '../lib/detail';
import { REPORT_TEXT as T } from './qa_text';

export interface ReportBugDialogProps {
  open: boolean;
  onOpenChange(open: boolean): void;
  projectId: string;
  module: QaModule;
  members: readonly QaMember[];
  users: ReadonlyMap<string, User>;
  tasks: readonly Task[];
  sprints: readonly Sprint[];
  milestones: readonly Milestone[];
}

const field = 'h-9 w-full rounded-md border border-border bg-surface px-2 text-sm text-text';
const area = 'min-h-20 w-full rounded-md border border-border bg-surface px-2 py-1.5 text-sm text-text';

/** Files a bug in one project with its evidence; members get the whole form, the client's people a short one. */
export function ReportBugDialog(props: ReportBugDialogProps) {
  const { module } = props;
  const external = module.external;
  const [form, setForm] = useState<ReportForm>(EMPTY_REPORT);
  const [duplicates, setDuplicates] = useState<QaDuplicateCandidate[]>([]);
  const [files, setFiles] = useState<File[]>([]);
  const [submitting, setSubmitting] = useState(false);
  const chooser = useRef<HTMLInputElement>(null);
  const create = useCreateQaBug({ reportsErrors: true });
  const attach = useAddQaAttachment({ reportsErrors: true });
  const { upload } = useUploadFile();

  const set = <K extends keyof ReportForm>(name: K) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [name]: e.target.value }));
  const text = (name: keyof ReportForm, placeholder: string) => (
    <input aria-label={placeholder} placeholder={placeholder} value={(form[name] as string | undefined) ?? ''} onChange={set(name)} className={field} />
  );
  const title = form.title ?? '';

  const checkDuplicates = async () => {
    if (!title.trim() || external) return;
    try {
      setDuplicates((await api.findQaDuplicates(props.projectId, title)).items);
    } catch {
      // A failed check leaves the previous list.
    }
  };

  const submit = async () => {
    if (!title.trim() || submitting) return;
    setSubmitting(true);
    try {
      let bugId: string;
      try {
        bugId = (await create.mutateAsync({ projectId: props.projectId, body: reportBody(form, external) })).id;
      } catch {
        toast.error(T.createFailed);
        return;
      }
      let failed = 0;
      for (const file of files) {
        try {
          const record = await upload(file, { resourceType: 'qa-bug', resourceId: bugId });
          await attach.mutateAsync({ projectId: props.projectId, bugId, fileId: record.id, visibility: external ? 'client_visible' : form.visibility });
        } catch {
          failed++;
        }
      }
      if (failed > 0) toast.error(failedEvidenceText(failed));
      setForm(EMPTY_REPORT);
      setDuplicates([]);
      setFiles([]);
      props.onOpenChange(false);
    } finally {
      setSubmitting(false);
    }
  };

  const member = !external;
  const select = (name: keyof ReportForm, label: string, options: ReadonlyArray<{ value: string; label: string }>) => (
    <select aria-label={label} value={(form[name] as string | undefined) ?? ''} onChange={set(name)} className={field}>
      <option value="">{label}</option>
      {options.map((o) => <option key={o.value} value={o.value}>{o.label}</option>)}
    </select>
  );
  const memberOptions = props.members.map((m) => ({ value: m.userId, label: qaUserLabel(props.users, m.userId) }));

  return (
    <Dialog open={props.open} onOpenChange={props.onOpenChange}>
      <DialogContent className="max-w-2xl">
        <DialogHeader>
          <DialogTitle>{external ? T.titleExternal : T.titleMember}</DialogTitle>
          <DialogDescription>{T.intro}</DialogDescription>
        </DialogHeader>
        <form className="grid grid-cols-2 gap-2" onSubmit={(e) => { e.preventDefault(); void submit(); }}>
          <div className="col-span-2">
            <input aria-label={T.bugTitle} placeholder={T.bugTitle} value={title} onChange={set('title')} onBlur={() => void checkDuplicates()} className={field} />
            {duplicates.length > 0 && (
              <ul role="status" className="mt-1 rounded-md border border-warning/50 bg-warning/10 p-2 text-xs text-text">
                {duplicates.map((d) => <li key={d.bugKey}><span className="font-mono">{d.bugKey}</span> {d.title} · {percent(d.score)}</li>)}
              </ul>
            )}
          </div>
          <textarea aria-label={T.description} placeholder={T.description} value={form.description ?? ''} onChange={set('description')} className={cn(area, 'col-span-2')} />
          <select aria-label="Severity" value={form.severity ?? 'major'} onChange={set('severity')} className={field}>
            {QA_SEVERITIES.map((s) => <option key={s} value={s}>{T.severity}{s}</option>)}
          </select>
          <select aria-label="Priority" value={form.priority ?? 'medium'} onChange={set('priority')} className={field}>
            {QA_PRIORITIES.map((p) => <option key={p} value={p}>{T.priority}{p}</option>)}
          </select>
          <select aria-label="Type" value={form.type ?? 'bug'} onChange={set('type')} className={field}>
            {QA_BUG_TYPES.map((t) => <option key={t} value={t}>{T.type}{withSpaces(t)}</option>)}
          </select>
          {text('category', T.category)}
          {member && select('assigneeId', T.assignee, memberOptions)}
          {member && select('qaOwnerId', T.qaOwner, memberOptions)}
          {text('environment', T.environment)}
          {text('platform', T.platform)}
          {text('browser', T.browser)}
          {text('os', T.os)}
          {text('appVersion', T.appVersion)}
          {text('reproductionRate', T.reproductionRate)}
          <textarea aria-label={T.steps} placeholder={T.steps} value={form.stepsToReproduce ?? ''} onChange={set('stepsToReproduce')} className={cn(area, 'col-span-2')} />
          {text('expectedResult', T.expected)}
          {text('actualResult', T.actual)}
          {text('labels', T.labels)}
          {member && text('components', T.components)}
          {member && select('taskId', T.task, props.tasks.map((t) => ({ value: t.id, label: t.title.slice(0, 40) })))}
          {member && select('sprintId', T.sprint, props.sprints.map((s) => ({ value: s.id, label: s.name })))}
          {member && select('milestoneId', T.milestone, props.milestones.map((m) => ({ value: m.id, label: m.name })))}
          {member && text('releaseName', T.release)}
          {member && <input type="date" aria-label={T.dueDate} value={form.dueDate ?? ''} onChange={set('dueDate')} className={field} />}
          {member && (
            <label className="col-span-2 flex items-center gap-2 text-sm text-text">
              <input type="checkbox" disabled={!hasQaPermission(module, 'qa.manage_visibility')} checked={form.visibility === 'client_visible'} onChange={(e) => setForm((f) => ({ ...f, visibility: e.target.checked ? 'client_visible' : 'internal' }))} />
              {T.share}
              {form.type === 'security' && form.visibility === 'client_visible' && <span className="flex items-center gap-1 text-xs text-warning"><ShieldAlert className="size-3" />{T.securityNote}</span>}
            </label>
          )}
          <section className="col-span-2 mt-2 flex flex-col gap-2" aria-label={T.evidence}>
            <div className="flex items-center justify-between">
              <div><h3 className="text-sm font-semibold text-text">{T.evidence}</h3><p className="text-xs text-text-muted">{T.evidenceText}</p></div>
              <Button type="button" variant="secondary" size="sm" onClick={() => chooser.current?.click()}><Paperclip aria-hidden />{T.addFiles}</Button>
            </div>
            <input ref={chooser} type="file" multiple hidden data-testid="qa-evidence-input" onChange={(e) => { const chosen = [...(e.target.files ?? [])]; setFiles((f) => [...f, ...chosen]); e.target.value = ''; }} />
            {files.length === 0 ? (
              <button type="button" onClick={() => chooser.current?.click()} className="rounded-md border border-dashed border-border p-4 text-sm text-text-muted hover:border-primary">{T.selectFiles}</button>
            ) : (
              <ul className="flex flex-col gap-1">
                {files.map((file, index) => (
                  <li key={`${file.name}-${index}`} className="flex items-center justify-between rounded border border-border px-2 py-1 text-sm text-text">
                    <span>{file.name} <span className="text-xs text-text-muted">{evidenceSize(file.size)}</span></span>
                    <button type="button" aria-label={T.remove(file.name)} onClick={() => setFiles((f) => f.filter((_x, i) => i !== index))} className="rounded p-1 text-text-muted hover:bg-border/60"><X className="size-3" /></button>
                  </li>
                ))}
              </ul>
            )}
          </section>
          <div className="col-span-2 mt-3 flex justify-end gap-2">
            <Button type="button" variant="ghost" disabled={submitting} onClick={() => props.onOpenChange(false)}>{T.cancel}</Button>
            <Button type="submit" disabled={!title.trim() || submitting}>
              {submitting ? (files.length ? T.creatingUploading : T.creating) : external ? T.submitExternal : T.submitMember}
            </Button>
          </div>
        </form>
      </DialogContent>
    </Dialog>
  );
}
