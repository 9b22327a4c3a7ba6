import { useState, type ReactNode } from 'react';
import { ArrowRight } from 'lucide-react';
import { useQueryClient } from '@tanstack/react-query';
import { toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { growthApi } from '../api';
import { growthKeys } from '../keys';
import { componentBar, componentLabel, latestScore, primaryContact, researchOf, verifiedFacts } from '../lib/company';
import { employeeText, growthDate, placeText, relativeTime, MISSING } from '../lib/format';
import { GROWTH_STAGES, lowerSpaced, reviewCategoryBadge } from '../lib/values';
import { useCompany, useGrowthCampaigns, useGrowthUsers, useGrowthWrite } from '../queries';
import type { GrowthCompany } from '../types';
import { ActivityTimeline } from './activity_timeline';
import { ConfidenceBadge, FitBadge, SignalBadge, StageBadge, StatusPill } from './badges';
import { GrowthLink } from './growth_link';
import { ErrorBlock, FieldLabel, GrowthBadge, GrowthButton, GrowthCard, GrowthPageHeader, GrowthTabs, LoadingBlock, SelectInput, TextInput } from './ui_kit';

type Tab = 'overview' | 'research' | 'signals' | 'people' | 'outreach' | 'sources' | 'activity';

export const COMPANY_TEXT = {
  fallbackTitle: 'Company',
  unknownIndustry: 'Unknown industry',
  moveTo: 'Move to…',
  addToCampaign: 'Add to campaign…',
  unassigned: 'Unassigned',
  campaignUpdated: 'Campaign updated',
  ownerUpdated: 'Owner updated',
  addNote: 'Add a note…',
  noContacts: 'No contacts found — check the manual review queue.',
  contactAdded: 'Contact added',
};

const percent = (n: number) => `${Math.round(n * 100)}%`;

function Detail({ label, children }: { label: string; children: ReactNode }) {
  return (
    <div className="flex gap-2 text-sm">
      <dt className="w-28 shrink-0 text-text-secondary">{label}</dt>
      <dd className="min-w-0 text-text">{children || MISSING}</dd>
    </div>
  );
}

function Actions({ company, refresh }: { company: GrowthCompany; refresh: () => Promise<void> }) {
  const client = useQueryClient();
  const users = useGrowthUsers();
  const campaigns = useGrowthCampaigns();
  const move = useGrowthWrite((toStage: string) => growthApi.moveStage(company.id, { toStage }), () => [growthKeys.company(company.id), growthKeys.pipelineAll()]);
  const update = useGrowthWrite((body: { ownerId: string | null } | { campaignId: string | null }) => growthApi.updateCompany(company.id, body), () => [growthKeys.company(company.id)]);
  const fail = (error: unknown) => toast.error(humanizeError(error));
  const others = (campaigns.data ?? []).filter((c) => c.id !== company.campaignId);
  return (
    <>
      <SelectInput aria-label="Move stage" value="" onChange={(e) => e.target.value && move.mutate(e.target.value, { onError: fail })}>
        <option value="">{COMPANY_TEXT.moveTo}</option>
        {GROWTH_STAGES.filter(([code]) => code !== company.stage).map(([code, label]) => <option key={code} value={code}>{label}</option>)}
      </SelectInput>
      <SelectInput
        aria-label="Campaign"
        value=""
        onChange={(e) => {
          const value = e.target.value;
          if (value === '') return;
          update.mutate(
            { campaignId: value === '__clear' ? null : value },
            {
              onSuccess: async () => {
                await client.invalidateQueries({ queryKey: growthKeys.companiesAll() });
                toast.success(COMPANY_TEXT.campaignUpdated);
              },
              onError: fail,
            },
          );
        }}
      >
        <option value="">{company.campaign ? `Campaign: ${company.campaign.name}` : COMPANY_TEXT.addToCampaign}</option>
        {company.campaign && <option value="__clear">No campaign</option>}
        {others.map((c) => <option key={c.id} value={c.id}>{c.name}</option>)}
      </SelectInput>
      <SelectInput
        aria-label="Owner"
        value={company.ownerId ?? ''}
        onChange={(e) => update.mutate({ ownerId: e.target.value || null }, { onSuccess: () => toast.success(COMPANY_TEXT.ownerUpdated), onError: fail })}
      >
        <option value="">{COMPANY_TEXT.unassigned}</option>
        {(users.data ?? []).filter((u) => u.isActive !== false).map((u) => <option key={u.id} value={u.id}>{u.name}</option>)}
        {company.owner && !(users.data ?? []).some((u) => u.id === company.ownerId) && <option value={company.ownerId ?? ''}>{company.owner.name}</option>}
      </SelectInput>
      <GrowthButton tone="ghost" onClick={() => void refresh()}>Refresh</GrowthButton>
    </>
  );
}

function Summary({ company }: { company: GrowthCompany }) {
  return (
    <GrowthCard className="mb-4">
      <div className="flex gap-4">
        <div aria-hidden className="flex size-12 shrink-0 items-center justify-center rounded-lg bg-primary/10 text-lg font-semibold text-primary">{company.name.charAt(0).toUpperCase()}</div>
        <div className="flex min-w-0 flex-col gap-1 text-sm">
          <div className="flex flex-wrap items-center gap-2">
            <span className="font-semibold">{company.name}</span>
            <StageBadge stage={company.stage} />
            <FitBadge score={company.icpScore} withScore />
            {company.reviewRequired && <GrowthBadge tone="amber">needs review</GrowthBadge>}
          </div>
          {company.website && <GrowthLink href={company.website} target="_blank" className="text-primary hover:underline">{company.domain ?? company.website}</GrowthLink>}
          <span className="flex flex-wrap items-center gap-2 text-text-secondary">
            <span>{employeeText(company)} employees <ConfidenceBadge confidence={company.employeeCountConfidence} /></span>
            <span>Growth {company.growthScore ?? MISSING}</span>
            {company.campaign && <span>Campaign: {company.campaign.name}</span>}
            {company.owner && <span>Owner: {company.owner.name}</span>}
          </span>
          <span className="flex flex-wrap gap-1">{company.signals.slice(0, 6).map((s) => <SignalBadge key={s.id} signal={s} />)}</span>
        </div>
      </div>
    </GrowthCard>
  );
}

function Notes({ company }: { company: GrowthCompany }) {
  const [draft, setDraft] = useState('');
  const add = useGrowthWrite((body: string) => growthApi.addNote(company.id, { body }), () => [growthKeys.company(company.id)]);
  const submit = () => {
    if (!draft.trim() || add.isPending) return;
    add.mutate(draft.trim(), { onSuccess: () => setDraft(''), onError: (error) => toast.error(humanizeError(error)) });
  };
  return (
    <GrowthCard title="Notes">
      <div className="mb-3 flex gap-2">
        <TextInput className="flex-1" aria-label="Note" placeholder={COMPANY_TEXT.addNote} value={draft} onChange={(e) => setDraft(e.target.value)} onKeyDown={(e) => e.key === 'Enter' && submit()} />
        <GrowthButton disabled={!draft.trim() || add.isPending} onClick={submit}>Add</GrowthButton>
      </div>
      <ul className="flex flex-col gap-2">
        {(company.notes ?? []).map((n) => (
          <li key={n.id} className="text-sm">
            <p className="whitespace-pre-wrap">{n.body}</p>
            <p className="text-xs text-text-secondary">{n.user?.name ?? 'system'} · {relativeTime(n.createdAt)}</p>
          </li>
        ))}
      </ul>
    </GrowthCard>
  );
}

function Overview({ company }: { company: GrowthCompany }) {
  const angle = researchOf(company, 'sales_angle');
  const interpretation = Array.isArray(angle?.aiInterpretation) ? (angle.aiInterpretation as string[]) : [];
  const score = latestScore(company);
  const primary = primaryContact(company);
  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <div className="flex flex-col gap-4">
        <GrowthCard title="WHY THIS COMPANY?">
          <h3 className="text-xs font-semibold text-text-secondary">Verified facts</h3>
          <ul className="mb-2 list-disc pl-5 text-sm">{verifiedFacts(company).map((f, i) => <li key={i}>{f}</li>)}</ul>
          {interpretation.length > 0 && (
            <>
              <h3 className="text-xs font-semibold text-text-secondary">AI interpretation</h3>
              <ul className="mb-2 list-disc pl-5 text-sm text-text-muted">{interpretation.map((f, i) => <li key={i}>{f}</li>)}</ul>
            </>
          )}
          {typeof angle?.recommendedPitch === 'string' && (
            <>
              <h3 className="text-xs font-semibold text-text-secondary">Recommended pitch</h3>
              <p className="text-sm">{angle.recommendedPitch}</p>
            </>
          )}
        </GrowthCard>
        <GrowthCard title={score ? `Score breakdown · ${score.total}/100` : 'Score breakdown'}>
          {!score ? (
            <p className="text-sm text-text-secondary">Not scored yet.</p>
          ) : (
            <ul className="flex flex-col gap-2">
              {Object.entries(score.components).map(([name, c]) => {
                const bar = componentBar(c.score, c.max);
                return (
                  <li key={name} className="grid grid-cols-[10rem_1fr_3rem] items-center gap-2 text-sm">
                    <span className="capitalize">{componentLabel(name)}</span>
                    <span className="h-2 rounded-full bg-border/60">
                      <span data-tone={bar.tone} className={`block h-full rounded-full ${bar.tone === 'success' ? 'bg-success' : bar.tone === 'warning' ? 'bg-warning' : 'bg-border'}`} style={{ width: `${bar.width}%` }} />
                    </span>
                    <span className="text-right">{c.score}/{c.max}</span>
                  </li>
                );
              })}
            </ul>
          )}
        </GrowthCard>
        <Notes company={company} />
      </div>
      <div className="flex flex-col gap-4">
        <GrowthCard title="Details">
          <dl className="flex flex-col gap-1">
            <Detail label="Website">{company.website && <GrowthLink href={company.website} target="_blank" className="text-primary hover:underline">{company.domain ?? company.website}</GrowthLink>}</Detail>
            <Detail label="Industry">{company.industry}</Detail>
            <Detail label="Employees">{`${employeeText(company)} (${company.employeeCountConfidence && company.employeeCountConfidence !== 'UNKNOWN' ? company.employeeCountConfidence.toLowerCase() : 'unknown'})`}</Detail>
            <Detail label="Location">{[company.address, company.city, company.country].filter(Boolean).join(', ')}</Detail>
            <Detail label="Phone">{company.phone}</Detail>
            <Detail label="Rating">{company.rating !== null && company.rating !== undefined ? `${company.rating}/5` : null}</Detail>
            <Detail label="Source">{company.source}</Detail>
            <Detail label="Discovered">{growthDate(company.createdAt)}</Detail>
            <Detail label="ICP profile">{company.icpProfile?.name}</Detail>
          </dl>
        </GrowthCard>
        {primary && (
          <GrowthCard title="Primary contact">
            <p className="text-sm font-medium">{primary.name}</p>
            <p className="text-sm text-text-secondary">{primary.title ?? MISSING}</p>
            <p className="flex items-center gap-2 text-sm">{primary.email ?? MISSING} {primary.email && <StatusPill status={primary.emailStatus} />} {primary.isUnsubscribed && <GrowthBadge tone="red">unsubscribed</GrowthBadge>}</p>
          </GrowthCard>
        )}
        {(company.reviewItems?.length ?? 0) > 0 && (
          <GrowthCard title="Open review items">
            <span className="flex flex-wrap gap-1">{company.reviewItems!.map((r) => <GrowthBadge key={r.id} tone={reviewCategoryBadge(r.category).tone}>{reviewCategoryBadge(r.category).label}</GrowthBadge>)}</span>
          </GrowthCard>
        )}
        {company.zentrovaSync && (
          <GrowthCard title="Zentrova One sync">
            <p className="text-sm">Status: <GrowthBadge tone={company.zentrovaSync.status === 'synced' ? 'green' : 'amber'}>{company.zentrovaSync.status}</GrowthBadge></p>
            <p className="text-sm">Last event: {company.zentrovaSync.lastEvent ?? MISSING} · {relativeTime(company.zentrovaSync.lastSyncAt)}</p>
          </GrowthCard>
        )}
      </div>
    </div>
  );
}

const EMPTY_CONTACT = { name: '', title: '', email: '' };

function People({ company }: { company: GrowthCompany }) {
  const [draft, setDraft] = useState(EMPTY_CONTACT);
  const contacts = company.contacts ?? [];
  const add = useGrowthWrite(growthApi.createContact, () => [growthKeys.company(company.id), ['contacts']]);
  const submit = () =>
    add.mutate(
      { companyId: company.id, ...draft, isDecisionMaker: true, isPrimary: contacts.length === 0 },
      { onSuccess: () => { setDraft(EMPTY_CONTACT); toast.success(COMPANY_TEXT.contactAdded); }, onError: (error) => toast.error(humanizeError(error)) },
    );
  const field = (key: keyof typeof EMPTY_CONTACT) => ({ value: draft[key], onChange: (e: { target: { value: string } }) => setDraft({ ...draft, [key]: e.target.value }) });
  return (
    <div className="flex flex-col gap-3">
      {contacts.length === 0 && <p className="text-sm text-text-secondary">{COMPANY_TEXT.noContacts}</p>}
      {contacts.map((c) => (
        <GrowthCard key={c.id}>
          <div className="flex flex-wrap items-center justify-between gap-3 text-sm">
            <div className="flex items-center gap-3">
              <span aria-hidden className="flex size-8 items-center justify-center rounded-full bg-primary/10 font-semibold text-primary">{c.name.charAt(0).toUpperCase()}</span>
              <div>
                <p className="flex flex-wrap items-center gap-1 font-medium">
                  {c.name}
                  {c.isPrimary && <GrowthBadge tone="blue">Primary</GrowthBadge>}
                  {c.isDecisionMaker && <GrowthBadge tone="green">Decision maker</GrowthBadge>}
                  {c.isUnsubscribed && <GrowthBadge tone="red">unsubscribed</GrowthBadge>}
                </p>
                <p className="text-text-secondary">{c.title ?? MISSING}{c.category && ` · ${lowerSpaced(c.category)}`}</p>
              </div>
            </div>
            <span className="flex items-center gap-2">
              {c.email ?? 'no email'} <StatusPill status={c.emailStatus} />
              {c.linkedinUrl && <GrowthLink href={c.linkedinUrl} target="_blank" className="text-primary hover:underline">linkedin</GrowthLink>}
            </span>
          </div>
        </GrowthCard>
      ))}
      <GrowthCard title="Add contact manually">
        <div className="grid gap-3 md:grid-cols-3">
          <FieldLabel label="Name *"><TextInput {...field('name')} /></FieldLabel>
          <FieldLabel label="Title"><TextInput {...field('title')} /></FieldLabel>
          <FieldLabel label="Email"><TextInput type="email" {...field('email')} /></FieldLabel>
        </div>
        <GrowthButton className="mt-3" disabled={!draft.name.trim() || add.isPending} onClick={submit}>Add contact</GrowthButton>
      </GrowthCard>
    </div>
  );
}

function Signals({ company }: { company: GrowthCompany }) {
  if (company.signals.length === 0) return <GrowthCard title="Company signals"><p className="text-sm text-text-secondary">No signals detected.</p></GrowthCard>;
  return (
    <GrowthCard title="Company signals">
      <div className="overflow-x-auto">
        <table className="w-full text-left text-sm">
          <thead className="text-xs text-text-secondary uppercase">
            <tr>{['Type', 'Value', 'Confidence', 'Source', 'Detected', 'Expires'].map((h) => <th key={h} className="px-2 py-1 font-medium">{h}</th>)}</tr>
          </thead>
          <tbody>
            {company.signals.map((s) => (
              <tr key={s.id} className="border-t border-border">
                <td className="px-2 py-1"><SignalBadge signal={s} /></td>
                <td className="px-2 py-1">{s.value || MISSING}</td>
                <td className="px-2 py-1">{percent(s.confidence)}</td>
                <td className="px-2 py-1">{s.sourceUrl ? <GrowthLink href={s.sourceUrl} target="_blank" className="text-primary hover:underline">{s.source || 'link'}</GrowthLink> : (s.source ?? MISSING)}</td>
                <td className="px-2 py-1">{growthDate(s.detectedAt)}</td>
                <td className="px-2 py-1">{growthDate(s.expiresAt)}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
    </GrowthCard>
  );
}

function Sources({ company }: { company: GrowthCompany }) {
  return (
    <GrowthCard title="Source data">
      <dl className="flex flex-col gap-1">
        <Detail label="Provider:">{company.provider ?? company.source}</Detail>
        <Detail label="Source URL:">{company.sourceUrl && <GrowthLink href={company.sourceUrl} target="_blank" className="text-primary hover:underline">{company.sourceUrl}</GrowthLink>}</Detail>
        <Detail label="Employee count source:">{company.employeeCountSource}</Detail>
        <Detail label="Normalized name:"><code>{company.normalizedName}</code></Detail>
      </dl>
      <details className="mt-3 text-sm">
        <summary className="cursor-pointer">Raw provider record</summary>
        <pre className="mt-2 overflow-x-auto rounded bg-border/30 p-2 text-xs">{JSON.stringify(company.providerData ?? {}, null, 2)}</pre>
      </details>
    </GrowthCard>
  );
}

function Activity({ company }: { company: GrowthCompany }) {
  const moves = company.pipelineEvents ?? [];
  return (
    <div className="grid gap-4 lg:grid-cols-2">
      <GrowthCard title="Activity"><ActivityTimeline activities={company.activities ?? []} /></GrowthCard>
      <GrowthCard title="Pipeline history">
        {moves.length === 0 ? (
          <p className="text-sm text-text-secondary">No moves yet.</p>
        ) : (
          <ul className="flex flex-col gap-2">
            {moves.map((m) => (
              <li key={m.id} className="flex items-center justify-between gap-2 text-sm">
                <span className="flex items-center gap-1">
                  {m.fromStage ? <StageBadge stage={m.fromStage} /> : MISSING}
                  <ArrowRight aria-hidden className="size-3" />
                  <StageBadge stage={m.toStage} />
                </span>
                <span className="text-xs text-text-secondary">{relativeTime(m.createdAt)} · {m.source}</span>
              </li>
            ))}
          </ul>
        )}
      </GrowthCard>
    </div>
  );
}

/** One prospect's page: directory data, score, signals, contacts, sources and history, with the sales worker's actions. */
export function GrowthCompanyDetail({ id }: { id: string }) {
  const query = useCompany(id);
  const client = useQueryClient();
  const [tab, setTab] = useState<Tab>('overview');
  const refresh = () => client.invalidateQueries({ queryKey: growthKeys.company(id) });
  if (query.isPending) return <><GrowthPageHeader title={COMPANY_TEXT.fallbackTitle} /><LoadingBlock /></>;
  if (query.isError || !query.data) return <><GrowthPageHeader title={COMPANY_TEXT.fallbackTitle} /><ErrorBlock error={query.error} onRetry={() => void query.refetch()} /></>;
  const company = query.data;
  const tabs: Array<{ id: Tab; label: string; count?: number }> = [
    { id: 'overview', label: 'Overview' },
    { id: 'research', label: 'Research' },
    { id: 'signals', label: 'Signals', count: company.signals.length },
    { id: 'people', label: 'People', count: company.contacts?.length ?? 0 },
    { id: 'outreach', label: 'Outreach', count: company.messages?.length ?? 0 },
    { id: 'sources', label: 'Sources' },
    { id: 'activity', label: 'Activity' },
  ];
  const research = researchOf(company, 'company_research');
  return (
    <div>
      <GrowthPageHeader
        title={company.name}
        subtitle={`${company.industry ?? COMPANY_TEXT.unknownIndustry} · ${employeeText(company)} employees · ${placeText(company.city, company.country)}`}
        actions={<Actions company={company} refresh={refresh} />}
      />
      <Summary company={company} />
      <GrowthTabs tabs={tabs} active={tab} onChange={setTab} />
      {tab === 'overview' && <Overview company={company} />}
      {tab === 'research' && (
        <GrowthCard title={<span className="flex items-center gap-2">AI Research <GrowthBadge tone="purple">AI GENERATED</GrowthBadge></span>}>
          {research ? <p className="text-sm italic">{String(research.companySummary ?? '')}</p> : <p className="text-sm text-text-secondary">No AI research yet for this company.</p>}
        </GrowthCard>
      )}
      {tab === 'signals' && <Signals company={company} />}
      {tab === 'people' && <People company={company} />}
      {tab === 'outreach' && (
        <GrowthCard title="Outreach">
          {(company.messages ?? []).length === 0 ? <p className="text-sm text-text-secondary">No messages yet.</p> : (company.messages ?? []).map((m) => (
            <div key={m.id} className="mb-3 text-sm">
              <p className="flex items-center gap-2 font-medium">{m.subject} <StatusPill status={m.status} /></p>
              <p className="text-xs text-text-secondary">to {m.contact?.name ?? m.contact?.email ?? MISSING} · {growthDate(m.createdAt)}{m.sentAt && ` · sent ${growthDate(m.sentAt)}`}</p>
              <pre className="mt-1 whitespace-pre-wrap font-sans">{m.body}</pre>
            </div>
          ))}
        </GrowthCard>
      )}
      {tab === 'sources' && <Sources company={company} />}
      {tab === 'activity' && <Activity company={company} />}
    </div>
  );
}
