import { useMemo, useState } from 'react';
import { ArrowRight, MessageSquarePlus } from 'lucide-react';
import { humanizeError } from '../../../app/api';
import { usePermissions } from '../../../app/permissions';
import { Button, EmptyState, ErrorState, ListSkeleton, cn } from '@zentrova-one/ui';
import { EMPTY, StatTile, fullName, initials } from '@zentrova-one/kit';
import type { Employee, Feedback, FeedbackKind, FeedbackVisibility, OneOnOne } from '../../types';
import { useEmployees, useFeedback, useGiveFeedback, useMyEmployee, useOneOnOnes } from '../../queries';
import {
  FEEDBACK_KIND_LABELS, FEEDBACK_VISIBILITY_LABELS, authorName, canSendFeedback, developmentFigures, emptyFeedbackForm, feedbackAge, feedbackBody, feedbackFor,
  mayPostAnonymously, type FeedbackForm, type FeedbackTab,
} from '../../lib/talent/development';
import { Field, field } from './cycle_dialogs';
import { OneOnOnesCard, TabButtons } from './one_on_ones';

type Section = 'meetings' | 'feedback';

/** The development tab: one-on-ones and feedback, with the member's figures above them. */
export function DevelopmentTab() {
  const { can } = usePermissions();
  const seesMeetings = can('hrms.oneonone.view');
  const seesFeedback = can('hrms.feedback.view');
  const meetings = useOneOnOnes({}, seesMeetings);
  const feedback = useFeedback({}, seesFeedback);
  const myEmployee = useMyEmployee();
  const employees = useEmployees({}, seesMeetings || seesFeedback);
  const sections = [...(seesMeetings ? [['meetings', '1:1 Meetings'] as [Section, string]] : []), ...(seesFeedback ? [['feedback', 'Feedback & Recognition'] as [Section, string]] : [])];
  const [section, setSection] = useState<Section | null>(null);
  const me = myEmployee.data?.id ?? null;
  const people = useMemo(() => (employees.data ?? []) as Employee[], [employees.data]);

  if (!seesMeetings && !seesFeedback) {
    return <EmptyState title="You don't have access to development" description="Feedback and 1:1s require the hrms.feedback.view or hrms.oneonone.view permission." />;
  }
  const loading = (seesMeetings && meetings.isPending) || (seesFeedback && feedback.isPending);
  const failed = (seesMeetings && meetings.isError && meetings.error) || (seesFeedback && feedback.isError && feedback.error);
  if (failed) {
    return <ErrorState message={humanizeError(failed)} onRetry={() => { if (seesMeetings) void meetings.refetch(); if (seesFeedback) void feedback.refetch(); }} />;
  }
  if (loading) return <ListSkeleton rows={6} />;

  const allMeetings = (meetings.data ?? []) as OneOnOne[];
  const allFeedback = (feedback.data ?? []) as Feedback[];
  const figures = developmentFigures(allMeetings, allFeedback, me);
  const open = section && sections.some(([id]) => id === section) ? section : (sections[0]?.[0] ?? 'meetings');

  return (
    <div className="flex flex-col gap-4" data-testid="development-tab">
      <div>
        <h1 className="text-lg font-semibold text-text">Employee Development</h1>
        <p className="text-sm text-text-muted">1:1 meetings, feedback and recognition to help everyone grow.</p>
      </div>
      <div className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <StatTile label="Upcoming 1:1s" value={figures.upcoming} />
        <StatTile label="Completed (30 days)" value={figures.completedRecently} />
        <StatTile label="Action Items" value={figures.openActions} />
        <StatTile label="Feedback Given" value={figures.feedbackGiven} />
      </div>
      <TabButtons tabs={sections} value={open} onChange={setSection} label="Development" />
      {open === 'meetings'
        ? <OneOnOnesCard meetings={allMeetings} me={me} canManage={can('hrms.oneonone.manage')} people={people} />
        : <FeedbackCard feedback={allFeedback} people={people} me={me} />}
    </div>
  );
}

const FEEDBACK_TABS: Array<[FeedbackTab, string]> = [['all', 'All Feedback'], ['praise', 'Recognition'], ['constructive', 'Constructive'], ['request', 'Requests']];

function FeedbackCard({ feedback, people, me }: { feedback: Feedback[]; people: Employee[]; me: string | null }) {
  const [tab, setTab] = useState<FeedbackTab>('all');
  const [search, setSearch] = useState('');
  const [visibility, setVisibility] = useState<'all' | FeedbackVisibility>('all');
  const [giving, setGiving] = useState(false);
  const list = useMemo(() => feedbackFor(feedback, tab, visibility, search), [feedback, tab, visibility, search]);
  return (
    <section aria-label="Feedback & Recognition" className="rounded-lg border border-border p-4">
      <div className="mb-3 flex flex-wrap items-start justify-between gap-2">
        <div>
          <h2 className="font-semibold text-text">Feedback & Recognition</h2>
          <p className="text-sm text-text-muted">Give and receive feedback to build a positive and high-performing culture.</p>
        </div>
        <div className="flex flex-wrap gap-2">
          <input aria-label="Search people or feedback" placeholder="Search people or feedback…" className={cn(field, 'w-56')} value={search} onChange={(e) => setSearch(e.target.value)} />
          <select aria-label="Visibility filter" className={cn(field, 'w-40')} value={visibility} onChange={(e) => setVisibility(e.target.value as typeof visibility)}>
            <option value="all">All visibility</option>
            <option value="public">Public</option>
            <option value="manager">Managers only</option>
            <option value="private">Private</option>
          </select>
          <Button size="sm" aria-expanded={giving} onClick={() => setGiving((v) => !v)}><MessageSquarePlus aria-hidden className="size-4" /> Give Feedback</Button>
        </div>
      </div>
      {giving && <GiveFeedbackForm people={people.filter((p) => p.id !== me)} onClose={() => setGiving(false)} />}
      <TabButtons tabs={FEEDBACK_TABS} value={tab} onChange={setTab} label="Feedback kinds" />
      {list.length === 0 ? (
        <EmptyState title="No feedback yet" description="Recognition and feedback shared in the organisation appears here." />
      ) : (
        <ul className="mt-3 flex flex-col gap-2">
          {list.map((f) => (
            <li key={f.id} data-testid={`feedback-${f.id}`} className="rounded-md border border-border p-3 text-sm">
              <div className="flex flex-wrap items-center gap-2">
                <span aria-hidden className="flex size-7 items-center justify-center rounded-full bg-surface-muted text-xs">{f.author ? initials(fullName(f.author)) : '?'}</span>
                <span className="font-medium">{authorName(f)}</span>
                <ArrowRight aria-label="to" className="size-4 text-text-muted" />
                <span className="font-medium">{fullName(f.employee) || EMPTY}</span>
                <span className="rounded bg-surface-muted px-1.5 text-xs">{FEEDBACK_KIND_LABELS[f.kind] ?? f.kind}</span>
                <span className="text-xs text-text-muted">{FEEDBACK_VISIBILITY_LABELS[f.visibility] ?? f.visibility} · {feedbackAge(f)}</span>
              </div>
              <p className="mt-1 whitespace-pre-wrap">{f.message}</p>
            </li>
          ))}
        </ul>
      )}
    </section>
  );
}

function GiveFeedbackForm({ people, onClose }: { people: Employee[]; onClose: () => void }) {
  const [form, setForm] = useState<FeedbackForm>(emptyFeedbackForm);
  const [filter, setFilter] = useState('');
  const [error, setError] = useState<string | null>(null);
  const give = useGiveFeedback();
  const set = (patch: Partial<FeedbackForm>) => setForm((f) => ({ ...f, ...patch }));
  const q = filter.trim().toLowerCase();
  const choices = people.filter((p) => !q || fullName(p).toLowerCase().includes(q) || p.id === form.employeeId);
  const send = () => {
    setError(null);
    give.mutate(feedbackBody(form), {
      onSuccess: () => {
        set({ employeeId: '', message: '' });
        onClose();
      },
      onError: (e) => setError(humanizeError(e)),
    });
  };
  return (
    <div role="group" aria-label="Give Feedback" className="mb-3 flex flex-col gap-3 rounded-md border border-border p-3">
      <div className="flex items-center justify-between">
        <h3 className="font-medium">Give Feedback</h3>
        <Button size="sm" variant="ghost" onClick={onClose}>Close</Button>
      </div>
      <div role="group" aria-label="Recipient" className="flex flex-col gap-1 text-sm">
        <span className="font-medium text-text">To *</span>
        <div className="flex gap-2">
          <input aria-label="Search colleague" placeholder="Search colleague…" className={field} value={filter} onChange={(e) => setFilter(e.target.value)} />
          <select aria-label="To" className={field} value={form.employeeId} onChange={(e) => set({ employeeId: e.target.value })}>
            <option value="">Select…</option>
            {choices.map((p) => <option key={p.id} value={p.id}>{fullName(p)}</option>)}
          </select>
        </div>
      </div>
      <div role="group" aria-label="Type" className="flex flex-col gap-1 text-sm">
        <span className="font-medium text-text">Type *</span>
        <div className="flex gap-2">
          {(Object.keys(FEEDBACK_KIND_LABELS) as FeedbackKind[]).map((k) => (
            <Button key={k} size="sm" variant={form.kind === k ? 'default' : 'secondary'} aria-pressed={form.kind === k} onClick={() => set({ kind: k })}>{FEEDBACK_KIND_LABELS[k]}</Button>
          ))}
        </div>
      </div>
      <Field label="Visibility">
        <select aria-label="Visibility" className={field} value={form.visibility} onChange={(e) => set({ visibility: e.target.value as FeedbackVisibility })}>
          <option value="public">Public (visible to everyone)</option>
          <option value="manager">Managers only</option>
          <option value="private">Private to recipient</option>
        </select>
      </Field>
      {mayPostAnonymously(form.kind) && (
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={form.anonymous} onChange={(e) => set({ anonymous: e.target.checked })} />
          Post anonymously (for constructive or request)
        </label>
      )}
      <textarea aria-label="Message" placeholder="Write your feedback…" className={cn(field, 'h-24 py-1')} value={form.message} onChange={(e) => set({ message: e.target.value })} />
      {error && <p role="alert" className="text-sm text-error">{error}</p>}
      <div className="flex justify-end">
        <Button disabled={!canSendFeedback(form) || give.isPending} onClick={send}>Send Feedback</Button>
      </div>
    </div>
  );
}
