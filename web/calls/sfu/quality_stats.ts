/** Quality figures of a call from the peer connection's statistics. */

export interface MediaQuality {
  packetsLost: number;
  jitter: number;
  bitrate: number;
}

export interface CallQualityStats {
  audio: MediaQuality;
  video: MediaQuality;
  rtt?: number;
  timestamp: number;
}

type Report = Record<string, unknown> & { id: string; type: string; timestamp: number };
const num = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

/**
 * Reads one statistics snapshot against the previous one (by report id):
 * round-trip time of the nominated pair, and per kind the packets lost,
 * jitter and received bit rate of the last inbound report read.
 */
export function readQuality(reports: Iterable<Report>, previous: ReadonlyMap<string, Report>, now: number): CallQualityStats {
  const out: CallQualityStats = { audio: { packetsLost: 0, jitter: 0, bitrate: 0 }, video: { packetsLost: 0, jitter: 0, bitrate: 0 }, timestamp: now };
  for (const report of reports) {
    if (report.type === 'candidate-pair' && report.nominated === true && typeof report.currentRoundTripTime === 'number') {
      out.rtt = report.currentRoundTripTime * 1000;
    }
    if (report.type !== 'inbound-rtp') continue;
    const kind = report.kind === 'audio' || report.kind === 'video' ? report.kind : null;
    if (!kind) continue;
    const before = previous.get(report.id);
    const bitrate =
      before && before.timestamp < report.timestamp
        ? Math.round(((num(report.bytesReceived) - num(before.bytesReceived)) * 8 * 1000) / (report.timestamp - before.timestamp))
        : 0;
    out[kind] = { packetsLost: num(report.packetsLost), jitter: num(report.jitter), bitrate };
  }
  return out;
}

export type StatsReport = Report;
