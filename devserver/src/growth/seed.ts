/**
 * A fake company directory for each organisation: the same companies at every start (a fixed
 * pseudo-random sequence), a few contacts on most of them. The test control adds more of the same
 * kind for load measurements.
 */
import type { Store } from '../core/store.ts';
import { DEFAULT_ICP_WEIGHTS, GROWTH_SIGNALS, GROWTH_STAGES, normalizeName, type GrowthCompanyRecord, type GrowthStage } from './records.ts';

const DAY = 86_400_000;
const FIRST = ['Nimbus', 'Saffron', 'Bluepeak', 'Orchid', 'Vertex', 'Kestrel', 'Lumen', 'Banyan', 'Cobalt', 'Monsoon', 'Juniper', 'Harbor', 'Quartz', 'Tidal', 'Ember', 'Summit'];
const SECOND = ['Labs', 'Systems', 'Logistics', 'Health', 'Foods', 'Studios', 'Analytics', 'Works', 'Retail', 'Finserv', 'Robotics', 'Learning'];
const INDUSTRIES = ['Software', 'Logistics', 'Healthcare', 'Food & Beverage', 'Media', 'Financial Services', 'Manufacturing', 'Education', 'Retail'];
const PLACES: Array<[string, string]> = [
  ['Bengaluru', 'India'], ['Mumbai', 'India'], ['Pune', 'India'], ['Hyderabad', 'India'], ['Delhi', 'India'], ['Dubai', 'United Arab Emirates'], ['Singapore', 'Singapore'], ['London', 'United Kingdom'],
];
const PEOPLE = ['Asha Nair', 'Rohan Gupta', 'Meera Iyer', 'Kabir Shah', 'Sara Khan', 'Vikram Rao', 'Neha Joshi', 'Dev Malhotra'];
const TITLES: Array<[string, string, string]> = [['Chief Executive Officer', 'Leadership', 'FOUNDER_CEO'], ['Head of People', 'Human Resources', 'HR_LEADER'], ['Chief Technology Officer', 'Engineering', 'TECH_LEADER'], ['Operations Manager', 'Operations', 'OPERATIONS']];
/** Stages of the seeded directory, weighted towards the start of the pipeline. */
const SEEDED_STAGES: GrowthStage[] = ['DISCOVERED', 'DISCOVERED', 'DISCOVERED', 'QUALIFIED', 'QUALIFIED', 'RESEARCHING', 'READY', 'CONTACTED', 'REPLIED', 'INTERESTED', 'DEMO', 'NOT_NOW', 'DISQUALIFIED'];

/** A small linear congruential sequence: the same numbers for the same start. */
function sequence(start: number) {
  let state = start >>> 0;
  const next = () => {
    state = (Math.imul(state, 1_664_525) + 1_013_904_223) >>> 0;
    return state / 2 ** 32;
  };
  return { next, int: (n: number) => Math.floor(next() * n), pick: <T>(list: readonly T[]) => list[Math.floor(next() * list.length)]! };
}

/** Adds `count` directory companies (and their contacts) to an organisation; answers how many were added. */
export function seedDirectory(store: Store, organisationId: string, count: number, start = 1, nowMs = Date.now()): number {
  const r = sequence(start * 7_919 + organisationId.length);
  const at = (ms: number) => new Date(nowMs - ms).toISOString();
  const tag = organisationId.slice(0, 4);
  const offset = store.growthCompanies.count((c) => c.organisationId === organisationId);
  for (let i = 0; i < count; i++) {
    const n = offset + i;
    const name = `${r.pick(FIRST)} ${r.pick(SECOND)}${n >= FIRST.length * SECOND.length ? ` ${n}` : ''}`;
    const slug = name.toLowerCase().replace(/[^a-z0-9]+/g, '');
    const [city, country] = r.pick(PLACES);
    const exact = r.next() < 0.6;
    const size = 10 + r.int(490);
    const icp = 30 + r.int(70);
    const signalCount = r.int(4);
    const signals = Array.from({ length: signalCount }, (_, k) => {
      const type = GROWTH_SIGNALS[(n + k * 5) % GROWTH_SIGNALS.length]!;
      return { id: `sig-${n}-${k}-${tag}`, type, value: type === 'HIRING' ? `${3 + k} open roles` : '', confidence: 0.6 + k / 10, source: 'directory', sourceUrl: null, detectedAt: at((k + 2) * DAY), expiresAt: null };
    });
    const stage = r.pick(SEEDED_STAGES);
    const created = at((1 + r.int(60)) * DAY);
    const reviewRequired = !exact && r.next() < 0.3;
    const company: Omit<GrowthCompanyRecord, 'id'> & { id: string } = {
      id: `gco-${n}-${tag}`, organisationId, name, normalizedName: normalizeName(name), website: `https://www.${slug}.example`, domain: `${slug}.example`,
      industry: r.pick(INDUSTRIES), country, city, address: `${1 + r.int(200)} Market Road`, phone: `+91 80 ${1000 + r.int(8999)} ${1000 + r.int(8999)}`, rating: Math.round((3 + r.next() * 2) * 10) / 10,
      employeeCount: exact ? size : null, employeeCountMin: exact ? null : size, employeeCountMax: exact ? null : size * 5,
      employeeCountConfidence: exact ? 'VERIFIED' : 'ESTIMATED', employeeCountSource: exact ? 'company register' : 'directory estimate',
      stage, icpScore: icp, growthScore: 20 + r.int(80), qualified: icp >= 60, signals, ownerId: null, campaignId: null,
      scores: [{ total: icp, components: { industryFit: { score: Math.min(25, Math.round(icp / 4)), max: 25 }, companySize: { score: Math.min(20, Math.round(icp / 5)), max: 20 }, buyingSignals: { score: signalCount * 5, max: 20 } }, createdAt: created }],
      notes: [], reviewRequired, reviewReasons: reviewRequired ? ['Employee count not verified'] : [], reviewItems: reviewRequired ? [{ id: `rev-${n}-${tag}`, category: 'UNVERIFIED_EMPLOYEE_COUNT' }] : [],
      activities: [{ id: `act-${n}-${tag}`, type: 'COMPANY_DISCOVERED', message: `${name} discovered`, userId: null, createdAt: created }],
      pipelineEvents: [], source: 'google_places', sourceUrl: `https://maps.example/place/${slug}`, provider: 'directory', providerData: { placeId: `place-${n}` },
      lastActivityAt: created, nextFollowUpAt: null, createdAt: created,
    };
    store.growthCompanies.insert(company);
    const people = stage === 'DISCOVERED' ? 0 : 1 + r.int(2);
    for (let k = 0; k < people; k++) {
      const [title, department, category] = TITLES[(n + k) % TITLES.length]!;
      const person = PEOPLE[(n + k * 3) % PEOPLE.length]!;
      const hasEmail = r.next() < 0.8;
      store.growthContacts.insert({
        id: `gct-${n}-${k}-${tag}`, organisationId, companyId: company.id, name: person, title, department, category,
        email: hasEmail ? `${person.split(' ')[0]!.toLowerCase()}@${slug}.example` : null, emailStatus: hasEmail ? (k === 0 ? 'VERIFIED' : 'UNVERIFIED') : 'UNKNOWN',
        phone: null, linkedinUrl: `https://www.linkedin.com/in/${slug}-${k}`, isDecisionMaker: k === 0, isPrimary: k === 0, isUnsubscribed: false,
        confidence: 0.9 - k * 0.2, source: 'people directory', createdAt: created,
      });
    }
  }
  return count;
}

/** Every organisation starts with the same sixty companies and one default ideal customer profile. */
export function seedGrowth(store: Store): void {
  const nowMs = Date.now();
  const at = new Date(nowMs - 30 * DAY).toISOString();
  for (const organisation of store.organisations.list()) {
    seedDirectory(store, organisation.id, 60, 1, nowMs);
    store.growthIcpProfiles.insert({
      id: `icp-default-${organisation.id.slice(0, 4)}`, organisationId: organisation.id, name: 'India SMB teams', description: 'Growing Indian companies of 10 to 50 people',
      isDefault: true, countries: ['India'], cities: [], industries: ['SaaS', 'Software', 'IT Services', 'AI', 'Digital Agency', 'Technology', 'Consulting', 'Professional Services'],
      excludedIndustries: ['Manufacturing', 'Retail', 'Hospitality'], personas: ['Founder', 'CEO', 'COO', 'HR Head', 'People Operations', 'CTO'], requiredSignals: [], keywords: [],
      employeeMin: 10, employeeMax: 50, maxDomainAgeYears: null, scoreThreshold: 70, weights: { ...DEFAULT_ICP_WEIGHTS }, createdAt: at, updatedAt: at,
    });
  }
}

export { GROWTH_STAGES };
