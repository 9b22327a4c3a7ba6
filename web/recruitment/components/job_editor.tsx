/** The job editor dialog: the form, two rich-text editors, validation, saving and the AI job assistant. */
import { useMemo, useRef, useState, type ReactNode } from 'react';
import { Copy, Sparkles } from 'lucide-react';
import { useConfirm } from '@zentrova-one/kit';
import { Button, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, Input, toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { copyToClipboard } from '../../app/bridge';
import { useMemberDirectory } from '../../app/members';
import { useAiFeatureEnabled, usePermissions } from '../../app/permissions';
import { generateJobContent } from '../api';
import {
  addSuggestedSkills, BENEFIT_SUGGESTIONS, BUILT_IN_DEPARTMENTS, CURRENCIES, EMPLOYMENT_TYPES, emptyJobForm, jobBody, jobSummary, loadJob, PRIORITIES,
  QUALIFICATION_SUGGESTIONS, saveStatus, SKILL_SUGGESTIONS, validateJob, WORKPLACE_TYPES, type JobForm, type JobFormErrors,
} from '../lib/job_form';
import { plainText, textToRichText } from '../lib/rich_text';
import { useCreateJobOpening, useHrDepartmentChoices, useHrLocationChoices, useUpdateJobOpening } from '../queries';
import type { JobContentAction, JobOpening } from '../types';
import { ChipInput, Field, Segmented, selectClass } from './form_parts';
import { editorHtml, RichTextEditor, useRichTextEditor } from './rich_text_editor';

export const JOB_EDITOR_TEXT = {
  newJob: 'New job', createTitle: 'Create job opening', editTitle: 'Edit job opening', subtitle: 'Describe the role, then publish it or keep it as a draft.',
  title: 'Job Title', titlePlaceholder: 'e.g. Senior Frontend Engineer', department: 'Department', departmentPlaceholder: 'Select department…', other: 'Other (custom)…',
  departmentName: 'Department name', location: 'Location', locationHint: 'City, state, country — or pick an office location.', workplace: 'Workplace Type',
  employment: 'Employment Type', description: 'Job Description', requirements: 'Requirements', more: 'Additional Job Details', experience: 'Experience',
  entry: 'Fresher / Entry-level', min: 'Minimum', max: 'Maximum', compensation: 'Compensation', annual: 'Annual', monthly: 'Monthly', hide: 'Hide salary from public listing',
  requiredSkills: 'Required skills', preferredSkills: 'Preferred skills', qualifications: 'Educational qualifications', certifications: 'Certifications',
  vacancies: 'Vacancies', priority: 'Job priority', closing: 'Application closing date', recruiter: 'Recruiter / hiring owner', manager: 'Reporting manager', benefits: 'Benefits',
  publish: 'Publish this job immediately',
  publishHint: 'The job will be visible on your careers page and open to applications. Uncheck to save it as a draft visible only to your recruiting team.',
  saveDraft: 'Save as Draft', publishJob: 'Publish Job', createJob: 'Create Job', savePublish: 'Save & publish', saveChanges: 'Save changes', cancel: 'Cancel',
  fix: 'Please fix the highlighted fields', saveFailed: "Couldn't save the job opening", discard: 'Discard unsaved changes?',
  savedDraft: (t: string) => `"${t}" saved as draft`, updated: (t: string) => `"${t}" updated`, published: (t: string) => `"${t}" published to the careers page`,
  ai: 'AI Assistant', aiTitle: 'AI Job Assistant', generating: (a: string) => `Generating ${a.replace(/_/g, ' ')}…`, aiFailed: 'AI assistant is unavailable',
  copy: 'Copy', copied: 'Copied', use: 'Use in editor', addSkills: 'Add skills', insertQuestions: 'Insert questions', added: (n: number) => `Added ${n} suggested skills`,
  questionsAdded: 'Interview questions added to requirements', descriptionPlaceholder: 'Describe the role, the team and the impact…', requirementsPlaceholder: 'List what a candidate needs…',
};
const T = JOB_EDITOR_TEXT;

const AI_ACTIONS: ReadonlyArray<{ label: string; hint: string; action: JobContentAction; existing?: boolean }> = [
  { label: 'Write description', hint: 'Generate a full job description', action: 'description' },
  { label: 'Improve description', hint: 'Rewrite the current description', action: 'description', existing: true },
  { label: 'Responsibilities', hint: 'Generate key responsibilities', action: 'responsibilities' },
  { label: 'Requirements', hint: 'Generate requirements & qualifications', action: 'requirements' },
  { label: 'Suggest skills', hint: 'Fill required skills chips', action: 'skills' },
  { label: 'Interview questions', hint: 'Suggest screening questions', action: 'interview_questions' },
];

export function JobEditor({ mode, job, trigger }: { mode: 'create' | 'edit'; job?: JobOpening; trigger?: ReactNode }) {
  const [open, setOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const { confirm, dialog: confirmDialog } = useConfirm();
  const snapshot = useRef<string | null>(null);
  const stateRef = useRef<() => string>(() => '');
  const close = async () => {
    if (saving) return;
    if (snapshot.current !== null && stateRef.current() !== snapshot.current) {
      const ok = await confirm({ message: T.discard, confirmLabel: 'Discard' });
      if (!ok) return;
    }
    setOpen(false);
  };
  return (
    <>
      <span onClick={() => setOpen(true)}>{trigger ?? <Button>{T.newJob}</Button>}</span>
      <Dialog open={open} onOpenChange={(next) => (next ? setOpen(true) : void close())}>
        <DialogContent className="max-h-[90vh] max-w-4xl overflow-y-auto">
          {open ? <JobEditorBody mode={mode} job={job} onSaved={() => setOpen(false)} saving={saving} setSaving={setSaving} snapshot={snapshot} stateRef={stateRef} /> : null}
        </DialogContent>
      </Dialog>
      {confirmDialog}
    </>
  );
}

function JobEditorBody({ mode, job, onSaved, saving, setSaving, snapshot, stateRef }: {
  mode: 'create' | 'edit'; job?: JobOpening; onSaved: () => void; saving: boolean; setSaving: (b: boolean) => void;
  snapshot: React.RefObject<string | null>; stateRef: React.RefObject<() => string>;
}) {
  const [form, setForm] = useState<JobForm>(() => (job ? loadJob(job) : emptyJobForm()));
  const [errors, setErrors] = useState<JobFormErrors>({});
  const [more, setMore] = useState(false);
  const [aiOpen, setAiOpen] = useState(false);
  const permissions = usePermissions();
  const aiAllowed = useAiFeatureEnabled('recruitmentAi') && (permissions.can('interview.job.create') || permissions.can('interview.job.edit'));
  const departments = (useHrDepartmentChoices().data ?? []).filter((d) => d.isActive !== false);
  const locationsData = useHrLocationChoices().data;
  const members = useMemberDirectory().options.filter((o) => o.roleName !== 'Guest');
  const create = useCreateJobOpening();
  const update = useUpdateJobOpening();
  const ready = useRef(0);
  const takeSnapshot = () => {
    ready.current += 1;
    if (ready.current === 2) queueMicrotask(() => (snapshot.current = stateRef.current()));
  };
  const description = useRichTextEditor(job?.description, takeSnapshot);
  const requirements = useRichTextEditor(job?.requirements, takeSnapshot);
  stateRef.current = () => JSON.stringify([form, description?.getHTML(), requirements?.getHTML()]);

  const set = <K extends keyof JobForm>(key: K, value: JobForm[K], errorKey?: keyof JobFormErrors) => {
    setForm((f) => ({ ...f, [key]: value }));
    if (errorKey) setErrors((e) => ({ ...e, [errorKey]: undefined }));
  };
  const builtIns = BUILT_IN_DEPARTMENTS.filter((b) => !departments.some((d) => d.name.toLowerCase() === b.toLowerCase()));
  const locationSuggestions = useMemo(() => {
    const seen = new Set<string>();
    return (locationsData ?? [])
      .filter((l) => l.isActive !== false)
      .map((l) => [l.name, l.city, l.state, l.country].filter(Boolean).join(', '))
      .filter((t) => (seen.has(t.toLowerCase()) ? false : (seen.add(t.toLowerCase()), true)));
  }, [locationsData]);
  const departmentName = form.departmentChoice.startsWith('id:')
    ? (departments.find((d) => `id:${d.id}` === form.departmentChoice)?.name ?? null)
    : form.departmentChoice.startsWith('name:') ? form.departmentChoice.slice(5) : form.customDepartment.trim() || null;

  const save = async (button: 'draft' | 'main') => {
    const status = saveStatus(button, form, job?.status ?? null);
    const html = { description: editorHtml(description), requirements: editorHtml(requirements) };
    const found = validateJob(form, html, status === 'open');
    if (Object.values(found).some(Boolean)) {
      setErrors(found);
      toast.error(T.fix);
      return;
    }
    setSaving(true);
    try {
      const body = jobBody(form, { mode, status, departments, ...html });
      if (mode === 'create') await create.mutateAsync(body);
      else await update.mutateAsync({ id: job!.id, body });
      const title = form.title.trim();
      toast.success(status === 'draft' ? T.savedDraft(title) : mode === 'edit' ? T.updated(title) : status === 'open' ? T.published(title) : T.updated(title));
      snapshot.current = null;
      onSaved();
    } catch (error) {
      toast.error(humanizeError(error, T.saveFailed));
    } finally {
      setSaving(false);
    }
  };
  const mainLabel = mode === 'create' ? (form.publish ? T.publishJob : T.createJob) : form.publish ? T.savePublish : T.saveChanges;

  return (
    <div className="flex gap-4">
      <form className="flex min-w-0 flex-1 flex-col gap-4" onSubmit={(e) => { e.preventDefault(); void save('main'); }}>
        <DialogHeader>
          <DialogTitle>{mode === 'create' ? T.createTitle : T.editTitle}</DialogTitle>
          <DialogDescription>{T.subtitle}</DialogDescription>
        </DialogHeader>
        {aiAllowed ? (
          <Button type="button" variant="secondary" size="sm" className="self-start" onClick={() => setAiOpen((o) => !o)}>
            <Sparkles className="size-4" aria-hidden /> {T.ai}
          </Button>
        ) : null}
        <Field label={T.title} required error={errors.title}>
          {(id) => <Input id={id} value={form.title} placeholder={T.titlePlaceholder} onChange={(e) => set('title', e.target.value, 'title')} />}
        </Field>
        <div className="grid grid-cols-2 gap-3">
          <Field label={T.department} required error={errors.department}>
            {(id) => (
              <select id={id} className={selectClass} value={form.departmentChoice} onChange={(e) => set('departmentChoice', e.target.value, 'department')}>
                <option value="">{T.departmentPlaceholder}</option>
                {departments.map((d) => <option key={d.id} value={`id:${d.id}`}>{d.name}</option>)}
                {builtIns.map((b) => <option key={b} value={`name:${b}`}>{b}</option>)}
                <option value="custom">{T.other}</option>
              </select>
            )}
          </Field>
          {form.departmentChoice === 'custom' ? (
            <Field label={T.departmentName}>{(id) => <Input id={id} value={form.customDepartment} onChange={(e) => set('customDepartment', e.target.value, 'department')} />}</Field>
          ) : <div />}
        </div>
        <Field label={T.location} required hint={T.locationHint} error={errors.location}>
          {(id) => (
            <>
              <Input id={id} list={`${id}-list`} value={form.location} onChange={(e) => set('location', e.target.value, 'location')} />
              <datalist id={`${id}-list`}>{locationSuggestions.map((l) => <option key={l} value={l} />)}</datalist>
            </>
          )}
        </Field>
        <Field label={T.workplace} required error={errors.workplaceType}>{() => <Segmented label={T.workplace} options={WORKPLACE_TYPES} value={form.workplaceType} onChange={(v) => set('workplaceType', v, 'workplaceType')} />}</Field>
        <Field label={T.employment} required error={errors.employmentType}>{() => <Segmented label={T.employment} options={EMPLOYMENT_TYPES} value={form.employmentType} onChange={(v) => set('employmentType', v, 'employmentType')} />}</Field>
        <RichTextEditor editor={description} label={T.description} placeholder={T.descriptionPlaceholder} required={form.publish} error={errors.description} />
        <RichTextEditor editor={requirements} label={T.requirements} placeholder={T.requirementsPlaceholder} required={form.publish} error={errors.requirements} />
        <details open={more} onToggle={(e) => setMore((e.target as HTMLDetailsElement).open)} className="rounded-md border border-border p-3">
          <summary className="cursor-pointer text-sm font-medium text-text">{T.more}</summary>
          <div className="mt-3 flex flex-col gap-3">
            <span className="text-sm font-medium">{T.experience}</span>
            <label className="flex items-center gap-2 text-sm"><input type="checkbox" checked={form.entryLevel} onChange={(e) => set('entryLevel', e.target.checked, 'experience')} />{T.entry}</label>
            {!form.entryLevel ? (
              <div className="grid grid-cols-2 gap-3">
                <Field label={`${T.min} (years)`}>{(id) => <Input id={id} type="number" min={0} max={50} value={form.minExp} onChange={(e) => set('minExp', e.target.value, 'experience')} />}</Field>
                <Field label={`${T.max} (years)`} error={errors.experience}>{(id) => <Input id={id} type="number" min={0} max={50} value={form.maxExp} onChange={(e) => set('maxExp', e.target.value, 'experience')} />}</Field>
              </div>
            ) : null}
            <span className="text-sm font-medium">{T.compensation}</span>
            <div className="grid grid-cols-4 gap-3">
              <Field label={T.min}>{(id) => <Input id={id} type="number" value={form.salaryMin} onChange={(e) => set('salaryMin', e.target.value, 'salary')} />}</Field>
              <Field label={T.max} error={errors.salary}>{(id) => <Input id={id} type="number" value={form.salaryMax} onChange={(e) => set('salaryMax', e.target.value, 'salary')} />}</Field>
              <Field label="Currency">{(id) => <select id={id} className={selectClass} value={form.salaryCurrency} onChange={(e) => set('salaryCurrency', e.target.value)}>{CURRENCIES.map((c) => <option key={c}>{c}</option>)}</select>}</Field>
              <Field label="Period">{(id) => <select id={id} className={selectClass} value={form.salaryPeriod} onChange={(e) => set('salaryPeriod', e.target.value as 'annual' | 'monthly')}><option value="annual">{T.annual}</option><option value="monthly">{T.monthly}</option></select>}</Field>
            </div>
            <label className="flex items-center gap-2 text-sm"><input type="checkbox" checked={form.hideSalary} onChange={(e) => set('hideSalary', e.target.checked)} />{T.hide}</label>
            <ChipInput label={T.requiredSkills} chips={form.requiredSkills} onChange={(v) => set('requiredSkills', v)} suggestions={SKILL_SUGGESTIONS} />
            <ChipInput label={T.preferredSkills} chips={form.preferredSkills} onChange={(v) => set('preferredSkills', v)} suggestions={SKILL_SUGGESTIONS} />
            <ChipInput label={T.qualifications} chips={form.qualifications} onChange={(v) => set('qualifications', v)} suggestions={QUALIFICATION_SUGGESTIONS} />
            <ChipInput label={T.certifications} chips={form.certifications} onChange={(v) => set('certifications', v)} suggestions={QUALIFICATION_SUGGESTIONS} />
            <div className="grid grid-cols-3 gap-3">
              <Field label={T.vacancies} required error={errors.vacancies}>{(id) => <Input id={id} type="number" min={1} max={500} value={form.vacancies} onChange={(e) => set('vacancies', e.target.value, 'vacancies')} />}</Field>
              <Field label={T.priority}>{(id) => <select id={id} className={selectClass} value={form.priority} onChange={(e) => set('priority', e.target.value)}>{PRIORITIES.map((p) => <option key={p.value} value={p.value}>{p.label}</option>)}</select>}</Field>
              <Field label={T.closing} error={errors.closingDate}>{(id) => <Input id={id} type="date" value={form.closingDate} onChange={(e) => set('closingDate', e.target.value, 'closingDate')} />}</Field>
            </div>
            <div className="grid grid-cols-2 gap-3">
              <Field label={T.recruiter}>{(id) => <select id={id} className={selectClass} value={form.recruiterId} onChange={(e) => set('recruiterId', e.target.value)}><option value="" />{members.map((m) => <option key={m.userId} value={m.userId}>{m.name || m.email}</option>)}</select>}</Field>
              <Field label={T.manager}>{(id) => <select id={id} className={selectClass} value={form.hiringManagerId} onChange={(e) => set('hiringManagerId', e.target.value)}><option value="" />{members.map((m) => <option key={m.userId} value={m.userId}>{m.name || m.email}</option>)}</select>}</Field>
            </div>
            <ChipInput label={T.benefits} chips={form.benefits} onChange={(v) => set('benefits', v)} suggestions={BENEFIT_SUGGESTIONS} />
          </div>
        </details>
        <label className="flex items-start gap-2 text-sm">
          <input type="checkbox" checked={form.publish} onChange={(e) => set('publish', e.target.checked)} className="mt-1" />
          <span><span className="font-medium">{T.publish}</span><br /><span className="text-text-secondary">{T.publishHint}</span></span>
        </label>
        <div className="flex justify-end gap-2">
          <Button type="button" variant="secondary" disabled={saving} onClick={() => void save('draft')}>{T.saveDraft}</Button>
          <Button type="submit" disabled={saving}>{mainLabel}</Button>
        </div>
      </form>
      {aiOpen ? (
        <AiAssistant
          jobOf={() => jobSummary(form, departmentName, editorHtml(description))}
          existingDescription={() => plainText(editorHtml(description))}
          apply={{
            description: (text) => description?.commands.setContent(textToRichText(text)),
            responsibilities: (text) => description?.chain().focus('end').insertContent(`<h2>Responsibilities</h2>${textToRichText(text)}`).run(),
            requirements: (text) => requirements?.commands.setContent(textToRichText(text)),
            skills: (text) => {
              const { skills, suggested } = addSuggestedSkills(form.requiredSkills, text);
              set('requiredSkills', skills);
              toast.success(T.added(suggested));
            },
            interview_questions: (text) => {
              requirements?.chain().focus().insertContent(`<h2>Suggested interview questions</h2>${textToRichText(text)}`).run();
              toast.success(T.questionsAdded);
            },
          }}
        />
      ) : null}
    </div>
  );
}

function AiAssistant({ jobOf, existingDescription, apply }: { jobOf: () => Record<string, unknown>; existingDescription: () => string; apply: Record<JobContentAction, (text: string) => void> }) {
  const [running, setRunning] = useState<JobContentAction | null>(null);
  const [result, setResult] = useState<{ action: JobContentAction; text: string } | null>(null);
  const run = async (a: (typeof AI_ACTIONS)[number]) => {
    if (running) return;
    setRunning(a.action);
    try {
      const answer = await generateJobContent({ action: a.action, job: jobOf(), ...(a.existing ? { existing: existingDescription() } : {}) });
      setResult({ action: a.action, text: answer.result });
    } catch (error) {
      toast.error(humanizeError(error, T.aiFailed));
    } finally {
      setRunning(null);
    }
  };
  const applyLabel = result?.action === 'skills' ? T.addSkills : result?.action === 'interview_questions' ? T.insertQuestions : T.use;
  return (
    <aside aria-label={T.aiTitle} className="flex w-72 shrink-0 flex-col gap-2 border-l border-border pl-4">
      <h3 className="text-sm font-semibold">{T.aiTitle}</h3>
      {AI_ACTIONS.map((a) => (
        <button key={a.label} type="button" disabled={running !== null} onClick={() => void run(a)} className="rounded-md border border-border p-2 text-left text-sm hover:bg-surface disabled:opacity-50">
          <span className="block font-medium">{a.label}</span>
          <span className="block text-xs text-text-secondary">{a.hint}</span>
        </button>
      ))}
      {running ? <p className="text-sm text-text-secondary" role="status">{T.generating(running)}</p> : null}
      {result ? (
        <div className="flex flex-col gap-2 rounded-md border border-border p-2">
          <pre className="max-h-48 overflow-y-auto text-xs whitespace-pre-wrap">{result.text}</pre>
          <div className="flex gap-2">
            <Button type="button" size="sm" variant="ghost" onClick={() => void copyToClipboard(result.text).then(() => toast.success(T.copied))}><Copy className="size-3" aria-hidden /> {T.copy}</Button>
            <Button type="button" size="sm" onClick={() => apply[result.action](result.text)}>{applyLabel}</Button>
          </div>
        </div>
      ) : null}
    </aside>
  );
}
