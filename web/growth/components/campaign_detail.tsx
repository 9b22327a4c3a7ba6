import { useState, type ReactNode } from 'react';
import { toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { growthApi } from '../api';
import { growthKeys } from '../keys';
import { TEMPLATE_HINT_INITIAL, templateDraft, templateUpdate } from '../lib/campaign';
import { MISSING, employeeText, growthDate } from '../lib/format';
import { GROWTH_STAGES, lowerSpaced, statusBadge } from '../lib/values';
import { useCampaign, useCampaignCompanies, useCampaignMessages, useGrowthWrite } from '../queries';
import type { GrowthCampaign } from '../types';
import { ActivityTimeline } from './activity_timeline';
import { StageBadge } from './badges';
import { GrowthLink } from './growth_link';
import { ErrorBlock, FieldLabel, GrowthBadge, GrowthButton, GrowthCard, GrowthDialog, GrowthPageHeader, GrowthTabs, LoadingBlock, TextArea } from './ui_kit';

export const CAMPAIGN_TEXT = {
  title: 'Campaign',
  noIcp: 'No ICP',
  anywhere: 'anywhere',
  runDiscovery: 'Run discovery',
  discoveryStarted: 'Discovery started',
  template: 'Email template',
  sendBatch: 'Send batch',
  queueing: 'Queueing…',
  queued: (n: number) => `${n} emails queued — sending one every 15s`,
  skipped: (n: number) => `${n} companies skipped — no email extracted yet`,
  sendApproved: 'Send approved',
  approvedQueued: (n: number) => `${n} message(s) queued`,
  pause: 'Pause',
  resume: 'Resume',
  breakdown: 'Pipeline breakdown',
  runs: 'Discovery runs',
  noRuns: 'No runs yet — click Run discovery.',
  noMessages: 'No messages in this campaign.',
  activity: 'Campaign activity',
  subjects: 'Subject lines — one per line (rotated per company)',
  body: 'Initial email body',
  save: 'Save template',
  saved: 'Template saved',
};

type Tab = 'overview' | 'companies' | 'outreach' | 'activity';

const errorToast = (e: unknown) => toast.error(humanizeError(e));

/** One campaign: its figures, pipeline breakdown, runs, companies, e-mails and activity, refreshed every 5 s. */
export function GrowthCampaignDetail({ id }: { id: string }) {
  const campaign = useCampaign(id);
  if (campaign.isPending) {
    return (
      <div>
        <GrowthPageHeader title={CAMPAIGN_TEXT.title} />
        <LoadingBlock />
      </div>
    );
  }
  if (campaign.isError) {
    return (
      <div>
        <GrowthPageHeader title={CAMPAIGN_TEXT.title} />
        <ErrorBlock error={campaign.error} onRetry={() => void campaign.refetch()} />
      </div>
    );
  }
  return <CampaignView campaign={campaign.data} />;
}

function Figure({ label, children }: { label: string; children: ReactNode }) {
  return (
    <GrowthCard>
      <p className="text-xs text-text-secondary">{label}</p>
      <div className="mt-1 text-lg font-semibold text-text">{children}</div>
    </GrowthCard>
  );
}

function Table({ head, children }: { head: string[]; children: ReactNode }) {
  return (
    <div className="overflow-x-auto">
      <table className="w-full text-left text-sm">
        <thead className="text-xs text-text-secondary uppercase">
          <tr>
            {head.map((h) => (
              <th key={h} className="px-2 py-1 font-medium">
                {h}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}

const Cell = ({ children }: { children: ReactNode }) => <td className="px-2 py-1">{children}</td>;

function CampaignView({ campaign: c }: { campaign: GrowthCampaign }) {
  const [tab, setTab] = useState<Tab>('overview');
  const [editing, setEditing] = useState(false);
  const companies = useCampaignCompanies(c.id);
  const messages = useCampaignMessages(c.id);
  // The run brings companies into the campaign: its list is read again with the campaign.
  const discover = useGrowthWrite(() => growthApi.startDiscovery(c.id), () => [growthKeys.campaign(c.id), growthKeys.campaignCompanies(c.id)]);
  const batch = useGrowthWrite(() => growthApi.sendTemplateBatch(c.id), () => [growthKeys.campaign(c.id), growthKeys.campaignMessages(c.id)]);
  const approved = useGrowthWrite(() => growthApi.sendApproved(c.id), () => [growthKeys.campaign(c.id), growthKeys.campaignMessages(c.id)]);
  const paused = c.status === 'PAUSED';
  const toggle = useGrowthWrite(() => (paused ? growthApi.resumeCampaign(c.id) : growthApi.pauseCampaign(c.id)), () => [growthKeys.campaign(c.id)]);
  const badge = statusBadge(c.status);
  const stats = c.stats;

  const actions = (
    <>
      <GrowthButton tone="secondary" disabled={discover.isPending} onClick={() => discover.mutate(undefined, { onSuccess: () => toast.success(CAMPAIGN_TEXT.discoveryStarted), onError: errorToast })}>
        {CAMPAIGN_TEXT.runDiscovery}
      </GrowthButton>
      <GrowthButton tone="secondary" onClick={() => setEditing(true)}>
        {CAMPAIGN_TEXT.template}
      </GrowthButton>
      <GrowthButton
        disabled={batch.isPending}
        onClick={() =>
          batch.mutate(undefined, {
            onSuccess: (r) => {
              toast.success(CAMPAIGN_TEXT.queued(r.queued));
              if (r.skippedNoEmail > 0) toast.info(CAMPAIGN_TEXT.skipped(r.skippedNoEmail));
            },
            onError: errorToast,
          })
        }
      >
        {batch.isPending ? CAMPAIGN_TEXT.queueing : CAMPAIGN_TEXT.sendBatch}
      </GrowthButton>
      <GrowthButton tone="success" disabled={approved.isPending} onClick={() => approved.mutate(undefined, { onSuccess: (r) => toast.success(CAMPAIGN_TEXT.approvedQueued(r.queued)), onError: errorToast })}>
        {CAMPAIGN_TEXT.sendApproved}
      </GrowthButton>
      <GrowthButton tone={paused ? 'success' : 'warning'} disabled={toggle.isPending} onClick={() => toggle.mutate(undefined, { onError: errorToast })}>
        {paused ? CAMPAIGN_TEXT.resume : CAMPAIGN_TEXT.pause}
      </GrowthButton>
    </>
  );

  const subtitle = `${c.icpProfile?.name ?? CAMPAIGN_TEXT.noIcp} · ${c.country || CAMPAIGN_TEXT.anywhere} · target ${c.targetCount ?? 0} companies`;

  return (
    <div>
      <GrowthPageHeader title={c.name} subtitle={subtitle} actions={actions} />
      <div className="mb-4 grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-6">
        <Figure label="Status">
          <GrowthBadge tone={badge.tone}>{badge.label}</GrowthBadge>
        </Figure>
        <Figure label="Companies">{stats?.companies ?? 0}</Figure>
        <Figure label="Contacts">{stats?.contacts ?? 0}</Figure>
        <Figure label="Emails sent">{stats?.sent ?? 0}</Figure>
        <Figure label="Replies">{stats?.replies ?? 0}</Figure>
        <Figure label="Approval">{lowerSpaced(c.approvalMode)}</Figure>
      </div>
      <GrowthCard title={CAMPAIGN_TEXT.breakdown} className="mb-4">
        <div className="flex flex-wrap gap-3" data-testid="stage-breakdown">
          {GROWTH_STAGES.map(([stage]) => (
            <span key={stage} className="flex items-center gap-1 text-sm" data-stage={stage}>
              <StageBadge stage={stage} />
              <span className="font-medium">{c.stageBreakdown?.[stage] ?? 0}</span>
            </span>
          ))}
        </div>
      </GrowthCard>
      <GrowthTabs<Tab>
        active={tab}
        onChange={setTab}
        tabs={[
          { id: 'overview', label: 'Overview' },
          { id: 'companies', label: 'Companies', count: companies.data?.total ?? 0 },
          { id: 'outreach', label: 'Outreach', count: messages.data?.total ?? 0 },
          { id: 'activity', label: 'Activity' },
        ]}
      />
      {tab === 'overview' && (
        <GrowthCard title={CAMPAIGN_TEXT.runs}>
          {(c.discoveryRuns ?? []).length === 0 ? (
            <p className="text-sm text-text-secondary">{CAMPAIGN_TEXT.noRuns}</p>
          ) : (
            <Table head={['Run', 'Status', 'Found', 'Inserted', 'Duplicates', 'Filtered', 'Qualified', 'Started']}>
              {(c.discoveryRuns ?? []).map((r) => {
                const b = statusBadge(r.status);
                return (
                  <tr key={r.id} className="border-t border-border">
                    <Cell>
                      <span className="font-mono text-xs">{r.id.slice(0, 8)}</span>
                    </Cell>
                    <Cell>
                      <GrowthBadge tone={b.tone}>{b.label}</GrowthBadge>
                    </Cell>
                    <Cell>{r.found}</Cell>
                    <Cell>{r.inserted}</Cell>
                    <Cell>{r.duplicates}</Cell>
                    <Cell>{r.filtered}</Cell>
                    <Cell>{r.qualified}</Cell>
                    <Cell>{growthDate(r.createdAt)}</Cell>
                  </tr>
                );
              })}
            </Table>
          )}
        </GrowthCard>
      )}
      {tab === 'companies' && (
        <GrowthCard>
          {companies.isPending ? (
            <LoadingBlock />
          ) : companies.isError ? (
            <ErrorBlock error={companies.error} onRetry={() => void companies.refetch()} />
          ) : (
            <Table head={['Company', 'Industry', 'Employees', 'ICP', 'Stage']}>
              {companies.data.items.map((co) => (
                <tr key={co.id} className="border-t border-border">
                  <Cell>
                    <GrowthLink to={`/companies/${co.id}`} className="text-primary hover:underline">
                      {co.name}
                    </GrowthLink>
                  </Cell>
                  <Cell>{co.industry ?? MISSING}</Cell>
                  <Cell>{employeeText(co)}</Cell>
                  <Cell>{co.icpScore ?? MISSING}</Cell>
                  <Cell>
                    <StageBadge stage={co.stage} />
                  </Cell>
                </tr>
              ))}
            </Table>
          )}
        </GrowthCard>
      )}
      {tab === 'outreach' && (
        <GrowthCard>
          {messages.isPending ? (
            <LoadingBlock />
          ) : messages.isError ? (
            <ErrorBlock error={messages.error} onRetry={() => void messages.refetch()} />
          ) : messages.data.items.length === 0 ? (
            <p className="text-sm text-text-secondary">{CAMPAIGN_TEXT.noMessages}</p>
          ) : (
            <Table head={['Subject', 'To', 'Status', 'Sent']}>
              {messages.data.items.map((m) => {
                const b = statusBadge(m.status);
                return (
                  <tr key={m.id} className="border-t border-border">
                    <Cell>{m.subject}</Cell>
                    <Cell>{m.contact?.email ?? MISSING}</Cell>
                    <Cell>
                      <GrowthBadge tone={b.tone}>{b.label}</GrowthBadge>
                    </Cell>
                    <Cell>{m.sentAt ? growthDate(m.sentAt) : MISSING}</Cell>
                  </tr>
                );
              })}
            </Table>
          )}
        </GrowthCard>
      )}
      {tab === 'activity' && (
        <GrowthCard title={CAMPAIGN_TEXT.activity}>
          <ActivityTimeline activities={c.recentActivity ?? []} />
        </GrowthCard>
      )}
      {editing && <TemplateDialog campaign={c} onClose={() => setEditing(false)} />}
    </div>
  );
}

function TemplateDialog({ campaign, onClose }: { campaign: GrowthCampaign; onClose: () => void }) {
  const [draft, setDraft] = useState(() => templateDraft(campaign));
  const save = useGrowthWrite((update: ReturnType<typeof templateUpdate>) => growthApi.updateCampaign(campaign.id, update), () => [growthKeys.campaign(campaign.id)]);
  const submit = () =>
    save.mutate(templateUpdate(campaign, draft.subjects, draft.body), {
      onSuccess: () => {
        toast.success(CAMPAIGN_TEXT.saved);
        onClose();
      },
      onError: errorToast,
    });
  return (
    <GrowthDialog open onClose={onClose} title={CAMPAIGN_TEXT.template} wide>
      <form
        className="flex flex-col gap-3"
        onSubmit={(e) => {
          e.preventDefault();
          if (draft.body) submit();
        }}
      >
        <FieldLabel label={CAMPAIGN_TEXT.subjects}>
          <TextArea rows={5} className="font-mono" value={draft.subjects} onChange={(e) => setDraft((d) => ({ ...d, subjects: e.target.value }))} />
        </FieldLabel>
        <FieldLabel label={CAMPAIGN_TEXT.body}>
          <TextArea rows={12} value={draft.body} onChange={(e) => setDraft((d) => ({ ...d, body: e.target.value }))} />
        </FieldLabel>
        <p className="text-xs text-text-secondary">{TEMPLATE_HINT_INITIAL}</p>
        <div className="flex justify-end">
          <GrowthButton type="submit" disabled={!draft.body || save.isPending}>
            {CAMPAIGN_TEXT.save}
          </GrowthButton>
        </div>
      </form>
    </GrowthDialog>
  );
}
