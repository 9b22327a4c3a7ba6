/** Local ICE candidates are sent grouped by media section. */

export interface CandidateMessage {
  type: 'ice';
  target: 'sfu';
  candidate: string | string[];
  sdp_m_line_index: number;
  sdp_mid: string;
}

export interface LocalCandidate {
  candidate: string;
  sdpMid?: string | null;
  sdpMLineIndex?: number | null;
}

/** One "ice" message per media section (mid, m-line index), in order of first appearance. */
export function groupCandidates(queue: readonly LocalCandidate[]): CandidateMessage[] {
  const groups = new Map<string, { mid: string; index: number; texts: string[] }>();
  for (const c of queue) {
    const mid = c.sdpMid ?? '';
    const index = c.sdpMLineIndex ?? 0;
    const key = `${mid}\u0000${index}`;
    const group = groups.get(key) ?? { mid, index, texts: [] };
    group.texts.push(c.candidate);
    groups.set(key, group);
  }
  return [...groups.values()].map((g) => ({
    type: 'ice',
    target: 'sfu',
    candidate: g.texts.length === 1 ? g.texts[0]! : g.texts,
    sdp_m_line_index: g.index,
    sdp_mid: g.mid,
  }));
}
