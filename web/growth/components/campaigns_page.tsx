import { useState, type ReactNode } from 'react';
import { toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { useConfirm } from '../../app/bridge';
import { growthApi } from '../api';
import { growthKeys } from '../keys';
import { APPROVAL_MODES, TEMPLATE_HINT_NEW, campaignBody, campaignChips, canSendBatch, cardBatchToast, deleteQuestion, newCampaignForm, statusAction, type CampaignForm } from '../lib/campaign';
import { growthDate } from '../lib/format';
import { statusBadge } from '../lib/values';
import { useGrowthCampaigns, useGrowthWrite, useIcpProfiles } from '../queries';
import type { GrowthCampaign } from '../types';
import { GrowthLink } from './growth_link';
import { EmptyBlock, ErrorBlock, FieldLabel, GrowthBadge, GrowthButton, GrowthCard, GrowthDialog, GrowthPageHeader, LoadingBlock, SelectInput, TextArea, TextInput } from './ui_kit';

export const CAMPAIGNS_TEXT = {
  title: 'Campaigns',
  subtitle: 'Discovery + outreach campaigns.',
  create: 'New campaign',
  empty: 'No campaigns yet — create one or start discovery.',
  noIcp: 'No ICP',
  discover: 'Discover',
  discoveryStarted: 'Discovery started — watch progress on Discover',
  sendBatch: 'Send batch',
  delete: 'Delete',
  deleted: (n: number) => `Campaign deleted — ${n} companies removed`,
  created: 'Campaign created',
  name: 'Name *',
  namePlaceholder: 'India SaaS — 10–50',
  icp: 'ICP profile',
  defaultIcp: '— default —',
  country: 'Country',
  target: 'Target companies',
  approval: 'Approval mode',
  limit: 'Daily send limit',
  objective: 'Objective',
  objectivePlaceholder: 'Book discovery demos',
  subject: 'Email subject template',
  subjectPlaceholder: '{{companyName}} — one workspace for your team',
  body: 'Email body template',
  bodyPlaceholder: 'Hi {{firstName}},\n\nTeams like {{companyName}} bring chat, projects, meetings and HR together in Zentrova One…',
  submit: 'Create campaign',
};

const errorToast = (e: unknown) => toast.error(humanizeError(e));

/** The campaigns screen: one card per campaign with its actions, and the new-campaign dialog. */
export function GrowthCampaigns() {
  const campaigns = useGrowthCampaigns();
  const [creating, setCreating] = useState(false);
  const { confirm, dialog } = useConfirm();

  let body: ReactNode;
  if (campaigns.isPending) body = <LoadingBlock />;
  else if (campaigns.isError) body = <ErrorBlock error={campaigns.error} onRetry={() => void campaigns.refetch()} />;
  else if (campaigns.data.length === 0) body = <EmptyBlock title={CAMPAIGNS_TEXT.empty} />;
  else
    body = (
      <div className="flex flex-col gap-3">
        {campaigns.data.map((c) => (
          <CampaignCard key={c.id} campaign={c} confirm={confirm} />
        ))}
      </div>
    );

  return (
    <div>
      <GrowthPageHeader title={CAMPAIGNS_TEXT.title} subtitle={CAMPAIGNS_TEXT.subtitle} actions={<GrowthButton onClick={() => setCreating(true)}>{CAMPAIGNS_TEXT.create}</GrowthButton>} />
      {body}
      {creating && <NewCampaignDialog onClose={() => setCreating(false)} />}
      {dialog}
    </div>
  );
}

function Figure({ label, value }: { label: string; value: number }) {
  return (
    <div>
      <p className="text-xs text-text-secondary">{label}</p>
      <p className="text-lg font-semibold text-text">{value}</p>
    </div>
  );
}

function CampaignCard({ campaign: c, confirm }: { campaign: GrowthCampaign; confirm: (r: { message: string; confirmLabel?: string }) => Promise<boolean> }) {
  const discover = useGrowthWrite(() => growthApi.startDiscovery(c.id), () => [growthKeys.campaigns(), growthKeys.discoveryRuns()]);
  const batch = useGrowthWrite(() => growthApi.sendTemplateBatch(c.id), () => [growthKeys.campaigns()]);
  const action = statusAction(c.status);
  // A failed pause or resume says so, like every other failed action here.
  const toggle = useGrowthWrite(() => (action.resumes ? growthApi.resumeCampaign(c.id) : growthApi.pauseCampaign(c.id)), () => [growthKeys.campaigns()]);
  const remove = useGrowthWrite(() => growthApi.deleteCampaign(c.id), () => [growthKeys.campaigns()]);
  const badge = statusBadge(c.status);

  const askDelete = async () => {
    if (!(await confirm({ message: deleteQuestion(c), confirmLabel: CAMPAIGNS_TEXT.delete }))) return;
    remove.mutate(undefined, { onSuccess: (r) => toast.success(CAMPAIGNS_TEXT.deleted(r.companiesDeleted)), onError: errorToast });
  };

  return (
    <GrowthCard>
      <div className="flex flex-wrap items-start justify-between gap-3" data-testid={`campaign-${c.id}`}>
        <div className="min-w-0">
          <GrowthLink to={`/campaigns/${c.id}`} className="font-semibold text-text hover:underline">
            {c.name}
          </GrowthLink>
          <p className="text-xs text-text-secondary">{`${c.icpProfile?.name ?? CAMPAIGNS_TEXT.noIcp} · created ${growthDate(c.createdAt)}`}</p>
        </div>
        <GrowthBadge tone={badge.tone}>{badge.label}</GrowthBadge>
      </div>
      <div className="mt-3 grid grid-cols-4 gap-2">
        <Figure label="Companies" value={c._count?.companies ?? 0} />
        <Figure label="Qualified" value={c.stats?.qualified ?? 0} />
        <Figure label="Contacted" value={c.stats?.contacted ?? 0} />
        <Figure label="Replies" value={c.stats?.replies ?? 0} />
      </div>
      <div className="mt-3 flex flex-wrap gap-1.5">
        {campaignChips(c).map((chip) => (
          <GrowthBadge key={chip}>{chip}</GrowthBadge>
        ))}
      </div>
      <div className="mt-3 flex flex-wrap gap-2">
        <GrowthButton tone="secondary" disabled={discover.isPending} onClick={() => discover.mutate(undefined, { onSuccess: () => toast.success(CAMPAIGNS_TEXT.discoveryStarted), onError: errorToast })}>
          {CAMPAIGNS_TEXT.discover}
        </GrowthButton>
        {canSendBatch(c) && (
          <GrowthButton tone="secondary" disabled={batch.isPending} onClick={() => batch.mutate(undefined, { onSuccess: (r) => toast.success(cardBatchToast(r)), onError: errorToast })}>
            {CAMPAIGNS_TEXT.sendBatch}
          </GrowthButton>
        )}
        <GrowthButton tone={action.resumes ? 'success' : 'warning'} disabled={toggle.isPending} onClick={() => toggle.mutate(undefined, { onError: errorToast })}>
          {action.label}
        </GrowthButton>
        <GrowthButton tone="danger" disabled={remove.isPending} onClick={() => void askDelete()}>
          {CAMPAIGNS_TEXT.delete}
        </GrowthButton>
      </div>
    </GrowthCard>
  );
}

const whole = (text: string) => {
  const n = Number(text);
  return Number.isFinite(n) ? n : 0;
};

function NewCampaignDialog({ onClose }: { onClose: () => void }) {
  const [form, setForm] = useState<CampaignForm>(newCampaignForm);
  const profiles = useIcpProfiles();
  const create = useGrowthWrite((body: Record<string, unknown>) => growthApi.createCampaign(body), () => [growthKeys.campaigns()]);
  const set = <K extends keyof CampaignForm>(key: K, value: CampaignForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const submit = () =>
    create.mutate(campaignBody(form), {
      onSuccess: () => {
        toast.success(CAMPAIGNS_TEXT.created);
        onClose();
      },
      onError: errorToast,
    });

  return (
    <GrowthDialog open onClose={onClose} title={CAMPAIGNS_TEXT.create} wide>
      <form
        className="flex max-h-[70vh] flex-col gap-3 overflow-y-auto pr-1"
        onSubmit={(e) => {
          e.preventDefault();
          if (form.name.trim()) submit();
        }}
      >
        <div className="grid gap-3 md:grid-cols-2">
          <FieldLabel label={CAMPAIGNS_TEXT.name}>
            <TextInput value={form.name} placeholder={CAMPAIGNS_TEXT.namePlaceholder} onChange={(e) => set('name', e.target.value)} />
          </FieldLabel>
          <FieldLabel label={CAMPAIGNS_TEXT.icp}>
            <SelectInput value={form.icpProfileId} onChange={(e) => set('icpProfileId', e.target.value)}>
              <option value="">{CAMPAIGNS_TEXT.defaultIcp}</option>
              {(profiles.data ?? []).map((p) => (
                <option key={p.id} value={p.id}>
                  {p.name}
                </option>
              ))}
            </SelectInput>
          </FieldLabel>
          <FieldLabel label={CAMPAIGNS_TEXT.country}>
            <TextInput value={form.country} onChange={(e) => set('country', e.target.value)} />
          </FieldLabel>
          <FieldLabel label={CAMPAIGNS_TEXT.target}>
            <TextInput type="number" min={1} value={form.targetCount} onChange={(e) => set('targetCount', whole(e.target.value))} />
          </FieldLabel>
          <FieldLabel label={CAMPAIGNS_TEXT.approval}>
            <SelectInput value={form.approvalMode} onChange={(e) => set('approvalMode', e.target.value)}>
              {APPROVAL_MODES.map(([code, label]) => (
                <option key={code} value={code}>
                  {label}
                </option>
              ))}
            </SelectInput>
          </FieldLabel>
          <FieldLabel label={CAMPAIGNS_TEXT.limit}>
            <TextInput type="number" min={1} value={form.dailySendLimit} onChange={(e) => set('dailySendLimit', whole(e.target.value))} />
          </FieldLabel>
        </div>
        <FieldLabel label={CAMPAIGNS_TEXT.objective}>
          <TextInput value={form.objective} placeholder={CAMPAIGNS_TEXT.objectivePlaceholder} onChange={(e) => set('objective', e.target.value)} />
        </FieldLabel>
        <FieldLabel label={CAMPAIGNS_TEXT.subject}>
          <TextInput value={form.subjectTemplate} placeholder={CAMPAIGNS_TEXT.subjectPlaceholder} onChange={(e) => set('subjectTemplate', e.target.value)} />
        </FieldLabel>
        <FieldLabel label={CAMPAIGNS_TEXT.body}>
          <TextArea rows={5} value={form.bodyTemplate} placeholder={CAMPAIGNS_TEXT.bodyPlaceholder} onChange={(e) => set('bodyTemplate', e.target.value)} />
        </FieldLabel>
        <p className="text-xs text-text-secondary">{TEMPLATE_HINT_NEW}</p>
        <div className="flex justify-end">
          <GrowthButton type="submit" disabled={!form.name.trim() || create.isPending}>
            {CAMPAIGNS_TEXT.submit}
          </GrowthButton>
        </div>
      </form>
    </GrowthDialog>
  );
}
