import type { IncomingMessage, ServerResponse } from 'node:http';
import { sendJson } from '../core/http.ts';

export interface Fault {
  id: number;
  path: string;
  method?: string;
  status?: number;
  body?: unknown;
  retryAfter?: number;
  delayMs?: number;
  drop?: boolean;
  /** How many requests it applies to; absent = until cleared. */
  times?: number;
}

const sleep = (ms: number) => new Promise((resolve) => setTimeout(resolve, ms));

/** Injected failures per path, set by the test control. */
export class FaultTable {
  private faults: Fault[] = [];
  private nextId = 1;

  add(fault: Omit<Fault, 'id'>): Fault {
    const added = { ...fault, id: this.nextId++ };
    this.faults.push(added);
    return added;
  }

  clear(): void {
    this.faults = [];
  }

  /** Applies the first matching fault. Answers true when the request has been answered (or dropped). */
  async apply(req: IncomingMessage, res: ServerResponse, method: string, path: string): Promise<boolean> {
    const fault = this.faults.find((f) => f.path === path && (!f.method || f.method.toUpperCase() === method));
    if (!fault) return false;
    if (fault.times !== undefined && --fault.times <= 0) this.faults = this.faults.filter((f) => f !== fault);
    if (fault.delayMs) await sleep(fault.delayMs);
    if (fault.drop) {
      req.socket.destroy();
      return true;
    }
    if (fault.status === undefined) return false;
    const headers: Record<string, string> = fault.retryAfter !== undefined ? { 'Retry-After': String(fault.retryAfter) } : {};
    if (typeof fault.body === 'string') {
      res.writeHead(fault.status, { ...headers, 'Content-Type': 'text/plain; charset=utf-8' }).end(fault.body);
    } else {
      sendJson(res, fault.status, fault.body ?? { message: `Injected status ${fault.status}`, code: 'INJECTED' }, headers);
    }
    return true;
  }
}
