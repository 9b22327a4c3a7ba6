/** What the company page derives from a company: its score, primary contact, facts and timeline lines. */
import type { GrowthActivity, GrowthCompany, GrowthContact, ResearchReport, ScoreEntry } from '../types';
import { employeeText, relativeTime } from './format';

export const latestScore = (company: GrowthCompany): ScoreEntry | null => company.scores?.[0] ?? null;

export const primaryContact = (company: GrowthCompany): GrowthContact | null => company.contacts?.find((c) => c.isPrimary) ?? company.contacts?.[0] ?? null;

export const researchOf = (company: GrowthCompany, kind: 'company_research' | 'sales_angle'): Record<string, unknown> | null =>
  (company.research ?? []).find((r: ResearchReport) => r.kind === kind)?.output ?? null;

const texts = (value: unknown): string[] => (Array.isArray(value) ? value.filter((v): v is string => typeof v === 'string') : []);

/** The verified facts: the sales angle's, else the company's own data (employees, industry, four signals). */
export function verifiedFacts(company: GrowthCompany): string[] {
  const given = texts(researchOf(company, 'sales_angle')?.verifiedFacts);
  if (given.length > 0) return given;
  const facts = [`${employeeText(company)} employees${company.employeeCountConfidence === 'ESTIMATED' ? ' (estimated)' : ''}`];
  if (company.industry) facts.push(company.industry);
  for (const s of company.signals.slice(0, 4)) facts.push(s.value || s.type);
  return facts;
}

/** "teamSize" → "team Size": a component name split into words before each capital. */
export const componentLabel = (name: string): string => name.replace(/(?=[A-Z])/g, ' ').trim();

/** The bar of one score component: width in percent and its colour. */
export function componentBar(score: number, max: number): { width: number; tone: 'success' | 'warning' | 'gray' } {
  const width = max > 0 ? Math.min(100, Math.max(0, (score / max) * 100)) : 0;
  return { width, tone: max > 0 && score >= max ? 'success' : score > 0 ? 'warning' : 'gray' };
}

/** One timeline line: the company's name before the message unless the message already names it; then when, who and which campaign. */
export function activityLine(a: GrowthActivity, now: number = Date.now()): { lead: string | null; text: string; meta: string } {
  const name = a.company?.name;
  const lead = name && !a.message.includes(name) ? name : null;
  const meta = [relativeTime(a.createdAt, now), a.user?.name, a.campaign?.name].filter(Boolean).join(' · ');
  return { lead, text: a.message, meta };
}
