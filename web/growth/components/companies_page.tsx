import { useState } from 'react';
import { AlertTriangle, ChevronLeft, ChevronRight, Filter, Plus } from 'lucide-react';
import { ListPage, type ListColumn } from '@zentrova-one/kit';
import { toast } from '@zentrova-one/ui';
import { humanizeError } from '../../app/api';
import { growthApi } from '../api';
import { growthKeys } from '../keys';
import { takeGrowthFilterHandoff } from '../lib/nav';
import { employeeText, placeText, relativeTime, MISSING } from '../lib/format';
import { GROWTH_SIGNALS, GROWTH_STAGES } from '../lib/values';
import { SORT_OPTIONS, companyFooter, initialCompanyFilters, withFilter, type CompanyListState } from '../lib/company_filters';
import { useCompanies, useCompanyFacets, useGrowthWrite } from '../queries';
import type { CompanyFilters, GrowthCompany } from '../types';
import { ConfidenceBadge, FitBadge, SignalList, StageBadge } from './badges';
import { GrowthLink } from './growth_link';
import { EmptyBlock, FieldLabel, GrowthBadge, GrowthButton, GrowthDialog, GrowthPageHeader, SelectInput, TextInput } from './ui_kit';

export const COMPANIES_TEXT = {
  title: 'Companies',
  subtitle: (total: number) => `${total} companies in the database`,
  subtitleLoading: 'Company database',
  filters: 'Filters',
  add: 'Add company',
  search: 'Search name, domain, industry, city…',
  allStages: 'All stages',
  sort: (label: string) => `Sort: ${label}`,
  empty: 'No companies match',
  emptyHint: 'Adjust filters or run a discovery campaign.',
  markReady: 'Mark Ready',
  markContacted: 'Mark Contacted',
  disqualify: 'Disqualify',
  bulkDone: 'Bulk action applied',
  addTitle: 'Add company manually',
  adding: 'Adding…',
  added: 'Company added',
  previous: 'Previous page',
  next: 'Next page',
};

function FilterPanel({ state, set, facets }: { state: CompanyListState; set: <K extends keyof CompanyFilters>(key: K, value: CompanyFilters[K]) => void; facets?: { industries: string[]; countries: string[] } }) {
  const f = state.filters;
  return (
    <div className="mb-3 grid grid-cols-2 gap-3 rounded-lg border border-border p-3 md:grid-cols-4">
      <FieldLabel label="Industry">
        <SelectInput value={f.industry} onChange={(e) => set('industry', e.target.value)}>
          <option value="">All</option>
          {facets?.industries.map((i) => <option key={i} value={i}>{i}</option>)}
        </SelectInput>
      </FieldLabel>
      <FieldLabel label="Country">
        <SelectInput value={f.country} onChange={(e) => set('country', e.target.value)}>
          <option value="">All</option>
          {facets?.countries.map((c) => <option key={c} value={c}>{c}</option>)}
        </SelectInput>
      </FieldLabel>
      <FieldLabel label="Buying signal">
        <SelectInput value={f.signal} onChange={(e) => set('signal', e.target.value)}>
          <option value="">Any</option>
          {GROWTH_SIGNALS.map(([code, label]) => <option key={code} value={code}>{label}</option>)}
        </SelectInput>
      </FieldLabel>
      <FieldLabel label="ICP score ≥">
        <TextInput type="number" min={0} max={100} placeholder="75" value={f.icpMin} onChange={(e) => set('icpMin', e.target.value)} />
      </FieldLabel>
      <FieldLabel label="Employees min">
        <TextInput type="number" min={0} value={f.employeeMin} onChange={(e) => set('employeeMin', e.target.value)} />
      </FieldLabel>
      <FieldLabel label="Employees max">
        <TextInput type="number" min={0} value={f.employeeMax} onChange={(e) => set('employeeMax', e.target.value)} />
      </FieldLabel>
      <FieldLabel label="Qualified">
        <SelectInput value={f.qualified} onChange={(e) => set('qualified', e.target.value as CompanyFilters['qualified'])}>
          <option value="">All</option>
          <option value="true">Qualified only</option>
          <option value="false">Unqualified</option>
        </SelectInput>
      </FieldLabel>
      <FieldLabel label="Needs review">
        <SelectInput value={f.reviewRequired} onChange={(e) => set('reviewRequired', e.target.value as CompanyFilters['reviewRequired'])}>
          <option value="">All</option>
          <option value="true">Review required</option>
        </SelectInput>
      </FieldLabel>
    </div>
  );
}

const EMPTY_FORM = { name: '', website: '', industry: '', country: 'India' };

function AddCompanyDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  const [form, setForm] = useState(EMPTY_FORM);
  const add = useGrowthWrite(growthApi.createCompany, () => [growthKeys.companiesAll()]);
  const submit = () =>
    add.mutate(form, {
      onSuccess: () => {
        toast.success(COMPANIES_TEXT.added);
        setForm(EMPTY_FORM);
        onClose();
      },
      onError: (error) => toast.error(humanizeError(error)),
    });
  const field = (key: keyof typeof EMPTY_FORM) => ({ value: form[key], onChange: (e: { target: { value: string } }) => setForm({ ...form, [key]: e.target.value }) });
  return (
    <GrowthDialog open={open} onClose={onClose} title={COMPANIES_TEXT.addTitle}>
      <div className="flex flex-col gap-3">
        <FieldLabel label="Company name *"><TextInput {...field('name')} /></FieldLabel>
        <FieldLabel label="Website"><TextInput placeholder="https://…" {...field('website')} /></FieldLabel>
        <FieldLabel label="Industry"><TextInput {...field('industry')} /></FieldLabel>
        <FieldLabel label="Country"><TextInput {...field('country')} /></FieldLabel>
        <div className="flex justify-end">
          <GrowthButton disabled={!form.name.trim() || add.isPending} onClick={submit}>
            {add.isPending ? COMPANIES_TEXT.adding : COMPANIES_TEXT.add}
          </GrowthButton>
        </div>
      </div>
    </GrowthDialog>
  );
}

const COLUMNS: ListColumn<GrowthCompany>[] = [
  {
    key: 'company',
    header: 'Company',
    cell: (c) => (
      <span className="flex items-center gap-1">
        <GrowthLink to={`/companies/${c.id}`} className="font-medium text-primary hover:underline">{c.name}</GrowthLink>
        {c.reviewRequired && (
          <span title={(c.reviewReasons ?? []).join(', ')} aria-label="Needs review">
            <AlertTriangle aria-hidden className="size-3.5 text-warning" />
          </span>
        )}
      </span>
    ),
  },
  { key: 'employees', header: 'Employees', cell: (c) => <span className="flex items-center gap-1 whitespace-nowrap">{employeeText(c)} <ConfidenceBadge confidence={c.employeeCountConfidence} /></span> },
  { key: 'industry', header: 'Industry', cell: (c) => c.industry ?? MISSING },
  { key: 'location', header: 'Location', cell: (c) => placeText(c.city, c.country) },
  { key: 'website', header: 'Website', cell: (c) => (c.website ? <GrowthLink href={c.website} target="_blank" className="text-primary hover:underline">{c.domain ?? c.website}</GrowthLink> : MISSING) },
  { key: 'icp', header: 'ICP', cell: (c) => <span className="flex items-center gap-1 whitespace-nowrap"><FitBadge score={c.icpScore} /> {c.icpScore ?? MISSING}</span> },
  { key: 'growth', header: 'Growth', cell: (c) => c.growthScore ?? MISSING },
  { key: 'signals', header: 'Signals', cell: (c) => <SignalList signals={c.signals} total={c._count?.signals} /> },
  { key: 'stage', header: 'Stage', cell: (c) => <StageBadge stage={c.stage} /> },
  { key: 'source', header: 'Source', cell: (c) => (c.source ? <GrowthBadge tone="gray">{c.source}</GrowthBadge> : MISSING) },
  { key: 'last', header: 'Last Activity', cell: (c) => <span className="whitespace-nowrap">{relativeTime(c.lastActivityAt)}</span> },
];

/** The prospect database: search, filters, sorting, pages of 25, bulk stage changes and manual entry. */
export function GrowthCompanies() {
  const [state, setState] = useState<CompanyListState>(() => ({ filters: initialCompanyFilters(takeGrowthFilterHandoff()), page: 1 }));
  const [showFilters, setShowFilters] = useState(() => state.filters.icpMin !== '');
  const [adding, setAdding] = useState(false);
  const [selected, setSelected] = useState<Set<string>>(new Set());
  const companies = useCompanies(state.filters, state.page);
  const facets = useCompanyFacets();
  const bulk = useGrowthWrite(growthApi.bulkCompanies, () => [growthKeys.companiesAll()]);
  const set = <K extends keyof CompanyFilters>(key: K, value: CompanyFilters[K]) => setState((s) => withFilter(s, key, value));
  const f = state.filters;
  const data = companies.data;
  const totalPages = data?.totalPages ?? 0;

  const runBulk = (body: Parameters<typeof growthApi.bulkCompanies>[0]) =>
    bulk.mutate(body, {
      onSuccess: () => {
        toast.success(COMPANIES_TEXT.bulkDone);
        setSelected(new Set());
      },
      onError: (error) => toast.error(humanizeError(error)),
    });
  const ids = [...selected];

  return (
    <div>
      <GrowthPageHeader
        title={COMPANIES_TEXT.title}
        subtitle={data ? COMPANIES_TEXT.subtitle(data.total) : COMPANIES_TEXT.subtitleLoading}
        actions={
          <>
            <GrowthButton tone="secondary" aria-pressed={showFilters} onClick={() => setShowFilters((v) => !v)}><Filter aria-hidden />{COMPANIES_TEXT.filters}</GrowthButton>
            <GrowthButton onClick={() => setAdding(true)}><Plus aria-hidden />{COMPANIES_TEXT.add}</GrowthButton>
          </>
        }
      />
      <ListPage
        label={COMPANIES_TEXT.title}
        rows={data?.items ?? []}
        columns={COLUMNS}
        rowKey={(c) => c.id}
        loading={companies.isPending}
        error={companies.isError && !data ? { message: humanizeError(companies.error), onRetry: () => void companies.refetch() } : null}
        empty={<EmptyBlock title={COMPANIES_TEXT.empty} hint={COMPANIES_TEXT.emptyHint} />}
        toolbar={
          <>
            <div className="mb-3 flex flex-wrap gap-2">
              <TextInput className="min-w-64 flex-1" aria-label="Search companies" placeholder={COMPANIES_TEXT.search} value={f.q} onChange={(e) => set('q', e.target.value)} />
              <SelectInput aria-label="Stage" value={f.stage} onChange={(e) => set('stage', e.target.value)}>
                <option value="">{COMPANIES_TEXT.allStages}</option>
                {GROWTH_STAGES.map(([code, label]) => <option key={code} value={code}>{label}</option>)}
              </SelectInput>
              <SelectInput aria-label="Sort" value={f.sort} onChange={(e) => set('sort', e.target.value as CompanyFilters['sort'])}>
                {SORT_OPTIONS.map(([value, label]) => <option key={value} value={value}>{COMPANIES_TEXT.sort(label)}</option>)}
              </SelectInput>
              <SelectInput aria-label="Order" value={f.order} onChange={(e) => set('order', e.target.value as CompanyFilters['order'])}>
                <option value="desc">Desc</option>
                <option value="asc">Asc</option>
              </SelectInput>
            </div>
            {showFilters && <FilterPanel state={state} set={set} facets={facets.data} />}
          </>
        }
        selection={{
          selected,
          onChange: setSelected,
          actions: (
            <>
              <GrowthButton tone="secondary" disabled={bulk.isPending} onClick={() => runBulk({ ids, action: 'stage', stage: 'READY' })}>{COMPANIES_TEXT.markReady}</GrowthButton>
              <GrowthButton tone="secondary" disabled={bulk.isPending} onClick={() => runBulk({ ids, action: 'stage', stage: 'CONTACTED' })}>{COMPANIES_TEXT.markContacted}</GrowthButton>
              <GrowthButton tone="danger" disabled={bulk.isPending} onClick={() => runBulk({ ids, action: 'disqualify' })}>{COMPANIES_TEXT.disqualify}</GrowthButton>
            </>
          ),
        }}
        footer={
          <nav aria-label="Pages" className="mt-3 flex items-center justify-between gap-3 text-sm text-text-secondary">
            <span>{companyFooter(state.page, totalPages, data?.total ?? 0)}</span>
            <span className="flex gap-1">
              <GrowthButton tone="ghost" size="icon" aria-label={COMPANIES_TEXT.previous} disabled={state.page <= 1} onClick={() => setState((s) => ({ ...s, page: s.page - 1 }))}><ChevronLeft aria-hidden /></GrowthButton>
              <GrowthButton tone="ghost" size="icon" aria-label={COMPANIES_TEXT.next} disabled={state.page >= totalPages} onClick={() => setState((s) => ({ ...s, page: s.page + 1 }))}><ChevronRight aria-hidden /></GrowthButton>
            </span>
          </nav>
        }
      />
      <AddCompanyDialog open={adding} onClose={() => setAdding(false)} />
    </div>
  );
}
