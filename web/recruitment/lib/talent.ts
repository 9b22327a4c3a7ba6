/** The talent pool's rows derived from candidates, their tabs, and the CSV export. */
import { buildCsv } from '@zentrova-one/kit';
import type { Application, Candidate, HiringDecision } from '../types';
import { labelFrom, skillText, STAGE_LABELS } from './labels';

const DAY_MS = 86_400_000;

export interface TalentRow {
  candidate: Candidate;
  latest: Application | null;
  role: string;
  stageLabel: string;
  skills: string[];
  shortlisted: boolean;
  interviewing: boolean;
  hired: boolean;
  rejected: boolean;
  onHold: boolean;
  holdReason: string;
  tenure: string;
  engagement: 'High' | 'Medium' | 'Low';
}

const timeOf = (iso: string | undefined | null) => {
  const ms = iso ? Date.parse(iso) : NaN;
  return Number.isNaN(ms) ? -Infinity : ms;
};

/** "<1 mo", "<n> mo" under a year, else years whole or with one decimal ("1.1 yrs", "1 yrs"). */
export function tenureText(createdAt: string | undefined | null, now: number): string {
  const days = Math.floor((now - timeOf(createdAt)) / DAY_MS);
  if (!Number.isFinite(days) || days < 30) return '<1 mo';
  const months = Math.floor(days / 30);
  if (months < 12) return `${months} mo`;
  const years = Math.round((months / 12) * 10) / 10;
  return `${years} yrs`;
}

export function talentRow(candidate: Candidate, now: number): TalentRow {
  const own = candidate.applications ?? [];
  const applications = own.length < 2 ? own : own.map((a) => ({ a, t: timeOf(a.createdAt) })).sort((x, y) => y.t - x.t).map((x) => x.a);
  const latest = applications[0] ?? null;
  const skills: string[] = [];
  const seen = new Set<string>();
  for (const application of applications) {
    for (const item of application.screeningResult?.skillsFound ?? []) {
      const text = skillText(item);
      if (text && !seen.has(text)) {
        seen.add(text);
        skills.push(text);
      }
    }
  }
  const stages = applications.map((a) => a.stage);
  const decisions = applications.map((a) => a.hiringDecision).filter((d): d is HiringDecision => Boolean(d));
  if (decisions.length > 1) decisions.sort((a, b) => timeOf(b.createdAt) - timeOf(a.createdAt));
  const shortlisted = stages.includes('shortlisted') || candidate.status === 'shortlisted';
  const interviewing = stages.some((s) => s === 'interview' || s === 'evaluation' || s === 'offer');
  const hired = candidate.status === 'hired' || stages.includes('hired') || decisions.some((d) => d.decision === 'hire');
  const rejected =
    !hired &&
    (['rejected', 'archived', 'withdrawn'].includes(candidate.status) ||
      latest?.stage === 'rejected' ||
      decisions.some((d) => d.decision === 'reject') ||
      (applications.length > 0 && stages.every((s) => s === 'rejected')));
  const onHold = !hired && !rejected && decisions[0]?.decision === 'hold';
  return {
    candidate,
    latest,
    role: latest?.jobOpening?.title ?? '',
    stageLabel: latest ? labelFrom(STAGE_LABELS, latest.stage) : '',
    skills,
    shortlisted,
    interviewing,
    hired,
    rejected,
    onHold,
    holdReason: onHold ? (decisions[0]?.rationale ?? '') : '',
    tenure: tenureText(candidate.createdAt, now),
    engagement: interviewing ? 'High' : shortlisted || stages.includes('screening') ? 'Medium' : 'Low',
  };
}

export type TalentTab = 'active' | 'shortlisted' | 'interviewing' | 'onHold' | 'hired' | 'rejected';

export const TALENT_TABS: ReadonlyArray<{ id: TalentTab; label: string; test: (row: TalentRow) => boolean }> = [
  { id: 'active', label: 'Active Talent', test: (r) => !r.hired && !r.rejected && !r.onHold },
  { id: 'shortlisted', label: 'Shortlisted', test: (r) => r.shortlisted },
  { id: 'interviewing', label: 'Interviewing', test: (r) => r.interviewing },
  { id: 'onHold', label: 'On Hold', test: (r) => r.onHold },
  { id: 'hired', label: 'Hired', test: (r) => r.hired },
  { id: 'rejected', label: 'Rejected', test: (r) => r.rejected },
];

/** The fields the search looks in: name, e-mail, location, role, source and the shown skills. */
export const talentSearchFields = (row: TalentRow) => [
  row.candidate.name, row.candidate.email, row.candidate.location, row.role, row.candidate.source, ...row.skills.slice(0, 3),
];

/** talent-pool.csv: quoted only where needed, and texts from the public apply form guarded against formulas. */
export function talentCsv(rows: readonly TalentRow[]): string {
  return buildCsv(
    ['Name', 'Email', 'Phone', 'Location', 'Status', 'Role', 'Stage', 'Engagement'],
    rows.map((r) => [r.candidate.name, r.candidate.email, r.candidate.phone, r.candidate.location, r.candidate.status, r.role, r.stageLabel, r.engagement]),
    { quoteWhenNeeded: true, guardFormulas: true },
  );
}

export const RESUME_ACCEPT = '.pdf,.doc,.docx,application/pdf,application/msword,application/vnd.openxmlformats-officedocument.wordprocessingml.document';
