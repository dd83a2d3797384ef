// RunReceiver: the one way out of a search run. The GUI's robot window and
// results page implement it, quindle-run implements it for the terminal, tests
// implement it to record. Called on the run's consumer thread only, except
// where a method says otherwise; implementations hand data to their own
// thread themselves (pending lists, queued calls).
#pragma once

class zstring;
class NodeResult;

class RunReceiver {
public:
    virtual ~RunReceiver() = default;
    // One stamped activity line, as it was written to the run log.
    virtual void AddMessage(const zstring& line) = 0;
    // One qualified file, in walk order.
    virtual void AddResult(const NodeResult& record) = 0;
    // The run is over; its threads are about to end.
    virtual void RunEnded(bool stopped_by_user) = 0;
};
