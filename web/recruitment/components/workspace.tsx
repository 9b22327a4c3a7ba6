/** The recruitment workspace (view "interview"): tabs by permission over the recruitment screens, the overview, evaluations, decisions and offers. */
import { useEffect, useState } from 'react';
import { Badge, Button, Card, Dialog, DialogContent, DialogDescription, DialogHeader, DialogTitle, EmptyState, ErrorState, Input, PageHeader, Skeleton, cn, toast } from '@zentrova-one/ui';
import { StatTile } from '@zentrova-one/kit';
import { humanizeError } from '../../app/api';
import { useAppStore } from '../../app/navigation';
import { usePermissions } from '../../app/permissions';
import { labelFrom, STAGE_LABELS } from '../lib/labels';
import { shownTab, visibleTabs } from '../lib/workspace_tabs';
import { useHiringDecisions, useInterviewOverview, useOffers, usePendingEvaluations, useUpdateOfferStatus, useUpsertOffer } from '../queries';
import type { HiringDecision } from '../types';
import { Field, textareaClass } from './form_parts';
import { JobBoard } from './job_board';
import { SessionsPage } from './sessions_page';
import { TalentPool } from './talent_pool';
import { TemplatesTab } from './templates_tab';

export const WORKSPACE_TEXT = {
  title: 'Interview', noAccess: "You don't have access to the interview module", noAccessText: 'Ask an administrator to grant you an interview permission.',
  own: 'Your applications and interview schedule.', staff: 'Recruiting and interview management.', overviewFailed: "Couldn't load interview overview", retry: 'Retry',
  openPositions: 'Open positions', candidates: 'Candidates', today: 'Interviews today', pending: 'Pending evaluations', pipeline: 'Pipeline', noPipeline: 'No candidates in the pipeline yet.',
  noPending: 'No pending evaluations', aiGenerated: 'AI generated', decisions: 'Hiring decisions', noDecisions: 'No hiring decisions', createOffer: 'Create offer', offers: 'Offers',
  noOffers: 'No offers created', send: 'Send', accept: 'Accept', decline: 'Decline', offerTitle: 'Offer title', amount: 'Annual compensation', currency: 'Currency',
  joining: 'Joining date', expiry: 'Expiry date', terms: 'Offer terms', saveOffer: 'Save draft offer', offerText: 'The offer is saved as a draft; send it from the offers list.',
};
const T = WORKSPACE_TEXT;

export function RecruitmentWorkspace() {
  const permissions = usePermissions();
  const interviewTab = useAppStore((s) => s.interviewTab);
  const [selected, setSelected] = useState('overview');
  useEffect(() => {
    if (interviewTab) setSelected(interviewTab);
  }, [interviewTab]);
  if (!permissions.hasPermissionPrefix('interview.') && !permissions.can('interview.access')) {
    return (
      <div>
        <PageHeader title={T.title} />
        <EmptyState title={T.noAccess} description={T.noAccessText} />
      </div>
    );
  }
  const scopes = permissions.scopesFor('interview');
  const own = scopes.some((s) => s.scope === 'own');
  const tabs = visibleTabs(permissions.can);
  const shown = shownTab(selected, tabs);
  return (
    <div className="flex flex-col gap-4">
      <div>
        <h1 className="text-xl font-semibold">{T.title}</h1>
        <p className="text-sm text-text-secondary">{own ? T.own : T.staff}</p>
      </div>
      <div role="tablist" className="flex flex-wrap gap-1 border-b border-border">
        {tabs.map((t) => (
          <button key={t.id} role="tab" aria-selected={shown === t.id} onClick={() => setSelected(t.id)} className={cn('px-3 py-2 text-sm', shown === t.id ? 'border-b-2 border-primary font-medium text-primary' : 'text-text-secondary')}>
            {t.label}
          </button>
        ))}
      </div>
      <div role="tabpanel">
        {shown === 'overview' ? <OverviewTab /> : null}
        {shown === 'jobs' ? <JobBoard /> : null}
        {shown === 'candidates' ? <TalentPool /> : null}
        {shown === 'sessions' ? <SessionsPage /> : null}
        {shown === 'evaluations' ? <EvaluationsTab /> : null}
        {shown === 'decisions' ? <DecisionsTab /> : null}
        {shown === 'templates' ? <TemplatesTab /> : null}
      </div>
    </div>
  );
}

function OverviewTab() {
  const q = useInterviewOverview();
  if (q.isPending && q.fetchStatus !== 'idle') return <div className="grid grid-cols-4 gap-3">{[0, 1, 2, 3].map((i) => <Skeleton key={i} className="h-24" />)}</div>;
  if (q.isError) return <ErrorState message={T.overviewFailed} onRetry={() => void q.refetch()} />;
  const o = q.data ?? {};
  const stages = Object.entries(o.candidatesByStage ?? {});
  return (
    <div className="flex flex-col gap-4">
      <div className="grid grid-cols-2 gap-3 lg:grid-cols-4">
        <StatTile label={T.openPositions} value={o.openJobs ?? 0} />
        <StatTile label={T.candidates} value={o.totalCandidates ?? 0} />
        <StatTile label={T.today} value={o.interviewsToday ?? 0} />
        <StatTile label={T.pending} value={o.pendingEvaluations ?? 0} />
      </div>
      <Card className="p-4">
        <h2 className="mb-2 font-semibold">{T.pipeline}</h2>
        {stages.length ? <div className="flex flex-wrap gap-2">{stages.map(([stage, n]) => <Badge key={stage} variant="secondary">{`${labelFrom(STAGE_LABELS, stage)}: ${n}`}</Badge>)}</div> : <p className="text-sm text-text-secondary">{T.noPipeline}</p>}
      </Card>
    </div>
  );
}

function EvaluationsTab() {
  const list = usePendingEvaluations().data ?? [];
  return (
    <Card className="p-4">
      <h2 className="mb-2 font-semibold">{T.pending} <Badge variant="secondary">{list.length}</Badge></h2>
      {list.length ? (
        <ul className="flex flex-col gap-2">
          {list.map((e) => (
            <li key={e.id} className="flex items-center justify-between rounded-md border border-border p-3 text-sm">
              <div><p className="font-medium">{e.session?.candidate?.name || 'Interview'}</p><p className="text-text-secondary">{e.session?.jobOpening?.title}</p></div>
              <Badge variant="warning">{e.status === 'ai_generated' ? T.aiGenerated : e.status || 'pending'}</Badge>
            </li>
          ))}
        </ul>
      ) : <EmptyState title={T.noPending} />}
    </Card>
  );
}

function DecisionsTab() {
  const decisions = useHiringDecisions().data ?? [];
  const offers = useOffers().data ?? [];
  const status = useUpdateOfferStatus();
  const [offerFor, setOfferFor] = useState<HiringDecision | null>(null);
  const withOffer = new Set(offers.map((o) => o.applicationId));
  const move = (id: string, next: string) => status.mutate({ id, status: next }, { onError: (e) => toast.error(humanizeError(e)) });
  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <Card className="p-4">
        <h2 className="mb-2 font-semibold">{T.decisions}</h2>
        {decisions.length ? (
          <ul className="flex flex-col gap-2">
            {decisions.map((d) => (
              <li key={d.id} className="flex items-center justify-between gap-2 rounded-md border border-border p-3 text-sm">
                <div><p className="font-medium">{d.application?.candidate?.name || 'Candidate'}</p><p className="text-text-secondary">{d.application?.jobOpening?.title || d.applicationId}</p></div>
                <div className="flex items-center gap-2">
                  <Badge variant={d.decision === 'reject' ? 'error' : 'secondary'}>{d.decision}</Badge>
                  {d.decision === 'offer' && !withOffer.has(d.applicationId) ? <Button size="sm" onClick={() => setOfferFor(d)}>{T.createOffer}</Button> : null}
                </div>
              </li>
            ))}
          </ul>
        ) : <EmptyState title={T.noDecisions} />}
      </Card>
      <Card className="p-4">
        <h2 className="mb-2 font-semibold">{T.offers}</h2>
        {offers.length ? (
          <ul className="flex flex-col gap-2">
            {offers.map((o) => (
              <li key={o.id} className="flex items-center justify-between gap-2 rounded-md border border-border p-3 text-sm">
                <div>
                  <p className="font-medium">{o.application?.candidate?.name || o.title}</p>
                  <p className="text-text-secondary">{`${o.compensation?.currency ?? 'INR'} ${(o.compensation?.amount ?? 0).toLocaleString()}`}</p>
                </div>
                <div className="flex items-center gap-2">
                  <Badge variant={o.status === 'accepted' ? 'success' : o.status === 'declined' || o.status === 'withdrawn' ? 'error' : 'secondary'}>{o.status}</Badge>
                  {o.status === 'draft' ? <Button size="sm" disabled={status.isPending} onClick={() => move(o.id, 'sent')}>{T.send}</Button> : null}
                  {o.status === 'sent' ? (
                    <>
                      <Button size="sm" disabled={status.isPending} onClick={() => move(o.id, 'accepted')}>{T.accept}</Button>
                      <Button size="sm" variant="secondary" disabled={status.isPending} onClick={() => move(o.id, 'declined')}>{T.decline}</Button>
                    </>
                  ) : null}
                </div>
              </li>
            ))}
          </ul>
        ) : <EmptyState title={T.noOffers} />}
      </Card>
      {offerFor ? <CreateOfferDialog decision={offerFor} onClose={() => setOfferFor(null)} /> : null}
    </div>
  );
}

function CreateOfferDialog({ decision, onClose }: { decision: HiringDecision; onClose: () => void }) {
  const [form, setForm] = useState({ title: 'Employment Offer', amount: '', currency: 'INR', joiningDate: '', expiresAt: '', content: '' });
  const upsert = useUpsertOffer();
  const amount = Number(form.amount);
  const save = () =>
    upsert.mutate(
      {
        applicationId: decision.applicationId,
        title: form.title,
        ...(form.joiningDate ? { joiningDate: form.joiningDate } : {}),
        ...(form.expiresAt ? { expiresAt: form.expiresAt } : {}),
        compensation: { amount, currency: form.currency, period: 'annual' },
        ...(form.content ? { content: form.content } : {}),
      },
      { onSuccess: onClose, onError: (e) => toast.error(humanizeError(e)) },
    );
  const set = (key: keyof typeof form) => (e: { target: { value: string } }) => setForm((f) => ({ ...f, [key]: key === 'currency' ? e.target.value.toUpperCase() : e.target.value }));
  return (
    <Dialog open onOpenChange={(o) => !o && onClose()}>
      <DialogContent>
        <DialogHeader>
          <DialogTitle>{T.createOffer}</DialogTitle>
          <DialogDescription>{T.offerText}</DialogDescription>
        </DialogHeader>
        <form className="flex flex-col gap-3" onSubmit={(e) => { e.preventDefault(); save(); }}>
          <Field label={T.offerTitle}>{(id) => <Input id={id} value={form.title} onChange={set('title')} />}</Field>
          <div className="grid grid-cols-2 gap-3">
            <Field label={T.amount}>{(id) => <Input id={id} type="number" min={1} value={form.amount} onChange={set('amount')} />}</Field>
            <Field label={T.currency}>{(id) => <Input id={id} value={form.currency} maxLength={3} onChange={set('currency')} />}</Field>
            <Field label={T.joining}>{(id) => <Input id={id} type="date" value={form.joiningDate} onChange={set('joiningDate')} />}</Field>
            <Field label={T.expiry}>{(id) => <Input id={id} type="date" value={form.expiresAt} onChange={set('expiresAt')} />}</Field>
          </div>
          <Field label={T.terms}>{(id) => <textarea id={id} className={textareaClass} value={form.content} onChange={set('content')} />}</Field>
          <Button type="submit" className="self-end" disabled={!form.amount || !(amount >= 1) || upsert.isPending}>{T.saveOffer}</Button>
        </form>
      </DialogContent>
    </Dialog>
  );
}
